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
