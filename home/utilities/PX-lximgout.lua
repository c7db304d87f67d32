-- lximgout: writes the view window as a PNG image with `imgout'; when an image converter
-- is set (`lximgout -path'), scales the image to the asked height and resolution with it.
-- Plexorum sets these globals (all strings) before it runs this script:
--   luxoFilename     the PNG file, ending in .png
--   luxoNumTiles     the number of tiles (the window is written whole)
--   luxoImageHeight  the height in pixels
--   luxoImageDPI     the resolution in dots per inch
--   convertPath      the converter, or "not set"
local file = luxoFilename or "knot.png"
local helpers = require("plexorum_helpers")
local word = helpers.quoted_word(file)
if not word then
  echoPX("lximgout: a file name holding a double quote cannot be written")
  return
end
executePX_orig("imgout " .. word)
if convertPath and convertPath ~= "not set" then
  -- the converter gets its arguments one by one: no shell sees the names
  local status = spawnPX(convertPath, file, "-resize", "x" .. luxoImageHeight, "-units", "PixelsPerInch",
                         "-density", luxoImageDPI, file)
  if status ~= 0 then
    echoPX("lximgout: the converter `" .. convertPath .. "' did not finish its work")
  end
end
