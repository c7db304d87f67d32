-- `id': names the current link from the catalogue by its HOMFLY polynomial (in v and z,
-- the link as it is oriented), looked up in px_identification_table: every catalogue
-- entry with the polynomials of its orientations and of their mirror images. Prints one
-- line: the matching names in catalogue order ("*" after a name: the mirror image of
-- that entry), or that none matches.
local homfly = require("plexorum_homfly")
local catalogue = require("px_identification_table")

local code = homfly.gauss_code()
local text = code and homfly.polynomial_of_code(code, "vz")
if not text then
  echoPX(homfly.failure)
  return
end
local components = homfly.component_count(code)

local function holds(list, value)
  for _, p in ipairs(list) do
    if p == value then return true end
  end
  return false
end

local names = {}
for _, entry in ipairs(catalogue) do
  if entry.components == components then
    if holds(entry.polynomials, text) then
      names[#names + 1] = entry.name
    elseif holds(entry.mirrors, text) then
      names[#names + 1] = entry.name .. "*"
    end
  end
end
if #names == 0 then
  echoPX("not identified: no catalogue entry has this HOMFLY polynomial")
else
  echoPX("identified as " .. table.concat(names, " or "))
end
