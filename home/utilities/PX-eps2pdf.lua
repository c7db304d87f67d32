-- pdfout: writes the view as an EPS picture with `psout' under the PDF's stem, then has
-- a converter make the PDF of it.
-- Plexorum sets these globals (strings) before it runs this script:
--   eps2pdfFilename   the PDF file, ending in .pdf (any case)
--   eps2pdfConverter  the converter program (`pdfout -path'), or "not set": ghostscript
--   eps2pdfOutput     the file the converter writes (a new file beside the PDF, which
--                     Plexorum puts in the PDF's place when the converter succeeded)
-- and reads back eps2pdfStatus: the converter's exit status (nil when none ran).
eps2pdfStatus = nil
local pdf = eps2pdfFilename or "knot.pdf"
local stem = string.gsub(pdf, "%.[pP][dD][fF]$", "")
local eps = stem .. ".eps"
local out = eps2pdfOutput or pdf
local helpers = require("plexorum_helpers")
local word = helpers.quoted_word(stem)
if not word then
  echoPX("pdfout: a file name holding a double quote cannot be written")
  return
end
executePX_orig("psout " .. word)
-- every program gets its arguments one by one: no shell sees the names
if eps2pdfConverter == nil or eps2pdfConverter == "not set" then
  eps2pdfStatus = spawnPX("gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pdfwrite",
                          "-sOutputFile=" .. out, eps)
else
  -- a converter in the manner of ps2pdf: the EPS file, then the PDF file
  eps2pdfStatus = spawnPX(eps2pdfConverter, eps, out)
end
