-- `homfly': prints the HOMFLY polynomial of the current link in the variables
-- (v, z): v^-1 P(L+) - v P(L-) = z P(L0), with P(unknot) = 1.
require("plexorum_homfly").print_polynomial("vz")
