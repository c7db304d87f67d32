-- The settings of the program's own knot tools (`homfly', `id'): Plexorum runs this file
-- in the Lua machine "pxtools" before each of them.
--   pxtoolsHomfly  the program that computes HOMFLY polynomials (the home's own `homfly')
pxtoolsHomfly = pxhome_path .. "/resource/linux/homfly"
