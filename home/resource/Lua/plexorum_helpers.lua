-- Helpers the program's own Lua scripts share; a script takes them with
--   local helpers = require("plexorum_helpers")
-- (found in the resource folder's Lua folder, after the working folder).
local helpers = {}

-- helpers.px(fmt, ...): runs the command line that string.format makes of the arguments.
function helpers.px(fmt, ...)
  executePX_orig(string.format(fmt, ...))
end

-- helpers.quoted_word(text): text as one double-quoted command word, or nil when it holds
-- a double quote (a command line cannot carry one inside a word).
function helpers.quoted_word(text)
  if string.find(text, '"', 1, true) then return nil end
  return '"' .. text .. '"'
end

return helpers
