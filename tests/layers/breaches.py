"""The report of the layer checks: each breach on its line, then the count and what to
do, and exit status 1; or the one line that says all is well."""
import sys


def report(breaches, what, well):
    for b in breaches:
        print(b)
    if breaches:
        print("%d %s" % (len(breaches), what))
        sys.exit(1)
    print(well)
