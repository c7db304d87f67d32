-- `homfly' mm: prints the HOMFLY polynomial of the current link in the variables
-- (l, m): l P(L+) + l^-1 P(L-) + m P(L0) = 0, with P(unknot) = 1.
require("plexorum_homfly").print_polynomial("lm")
