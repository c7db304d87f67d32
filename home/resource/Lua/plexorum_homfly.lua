-- The HOMFLY polynomial of the current link for the scripts of `homfly' and `id':
--   local homfly = require("plexorum_homfly")
--   local text = homfly.polynomial("vz")   -- nil after the failure message
-- The link's extended Gauss code (as `gauss' prints it) goes to the program
-- pxtoolsHomfly (set by pxtoolsSettings) through a scratch file; the program writes the
-- polynomial to a second scratch file. Both are removed on every path.
local M = {}

M.failure = " *** the HOMFLY program did not run"
local kNoLimit = "1555111987"

-- The Gauss code line: the first captured line that is one word of code or empty.
local function code_of(lines)
  for _, words in ipairs(lines or {}) do
    if #words == 0 then return "" end
    if #words == 1 and string.match(words[1], "^[ab0-9+%-|]+$") then return words[1] end
  end
  return nil
end

-- The Gauss code of the current link, with the crossing limit of the code commands set
-- aside for the capture and restored afterwards.
function M.gauss_code()
  local setting = capturePX("gauss maxxings") or ""
  local limit = string.match(setting, "(%-?%d+)%s*$")
  if limit and limit ~= kNoLimit then capturePX("gauss maxxings " .. kNoLimit) end
  local lines = mlcapturePX("gauss")
  if limit and limit ~= kNoLimit then capturePX("gauss maxxings " .. limit) end
  return code_of(lines)
end

-- The number of components of a Gauss code.
function M.component_count(code)
  local n = 1
  for _ in string.gmatch(code, "|") do n = n + 1 end
  return n
end

local function readable(path)
  local f = path and io.open(path, "r")
  if not f then return false end
  f:close()
  return true
end

-- Runs the program on the code; its one polynomial line, or nil.
function M.polynomial_of_code(code, vars)
  if not readable(pxtoolsHomfly) then return nil end
  local input, output = os.tmpname(), os.tmpname()
  local ok, result = pcall(function()
    local f = assert(io.open(input, "w"))
    f:write(code, "\n")
    f:close()
    local status = spawnPX(pxtoolsHomfly, "-gauss", input, "-vars", vars, "-out", output)
    if status ~= 0 then return nil end
    local g = io.open(output, "r")
    if not g then return nil end
    local line = g:read("l")
    g:close()
    if line == nil or line == "" then return nil end
    return line
  end)
  os.remove(input)
  os.remove(output)
  if ok then return result end
  return nil
end

-- The polynomial of the current link in the convention ("vz", "az" or "lm"); nil when
-- the program did not run.
function M.polynomial(vars)
  local code = M.gauss_code()
  if code == nil then return nil end
  return M.polynomial_of_code(code, vars)
end

-- Prints the polynomial, or the failure message.
function M.print_polynomial(vars)
  local text = M.polynomial(vars)
  echoPX(text or M.failure)
end

return M
