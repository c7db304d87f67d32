-- Run by every new Lua VM of Plexorum, before any script of the user's.
-- The host functions (executePX, echoPX, spawnPX, ...) are globals already; this file
-- adds the small helpers the program's own scripts share.

-- px(fmt, ...): runs the command line that string.format makes of the arguments.
function px(fmt, ...)
  executePX_orig(string.format(fmt, ...))
end

-- quoted_word(text): text as one double-quoted command word, or nil when it holds a
-- double quote (a command line cannot carry one inside a word).
function quoted_word(text)
  if string.find(text, '"', 1, true) then return nil end
  return '"' .. text .. '"'
end
