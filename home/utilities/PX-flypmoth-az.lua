-- `homfly' az: prints the HOMFLY polynomial of the current link in the variables
-- (a, z): a P(L+) - a^-1 P(L-) = z P(L0), with P(unknot) = 1.
require("plexorum_homfly").print_polynomial("az")
