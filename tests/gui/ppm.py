"""Reading the binary PPM images (P6) that the window tests cut from their screenshots."""


def read_p6(data):
    """(width, height, pixels) of a P6 image: pixels holds 3 bytes per pixel, top row first."""
    fields, at = [], 0
    while len(fields) < 4:  # magic, width, height, maximum, each followed by one blank
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    return int(fields[1]), int(fields[2]), data[at + 1:]


def orange_halves(data):
    """((count, mean column), (count, mean column)) of the orange (tube) pixels in the left
    and the right half of a P6 image; the mean column is 0 for a half without any."""
    width, height, pixels = read_p6(data)
    n, sx = [0, 0], [0, 0]
    for i in range(0, len(pixels), 3):
        r, g, b = pixels[i], pixels[i + 1], pixels[i + 2]
        if r > 60 and g > 20 and b < 40:
            x = (i // 3) % width
            h = 0 if x < width // 2 else 1
            n[h] += 1
            sx[h] += x
    return (n[0], sx[0] // max(n[0], 1)), (n[1], sx[1] // max(n[1], 1))
