/*
 * Computes a pairwise energy for the vertices of a lattice polygon from three global settings, and
 * formats it as text. Only coordinate differences enter, so it makes no difference that the edge
 * starts still include the knot's origin.
 */
#include "lattice/lattice_energy.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace lattice;

namespace lattice {
double energy_A = 0.01, energy_kappa = 0.32, energy_nu = -0.26;
double energy_spare = 310.0;
}  // namespace lattice

double lattice::set_energy_A(double value) { return energy_A = value; }
double lattice::energy_set_kappa(double value) { return energy_kappa = value; }
double lattice::energy_set_nu(double value) { return energy_nu = value; }
double lattice::set_energy_spare(double value) { return energy_spare = value; }

std::string lattice::energy_blurt_values() {
    char text[160];
    // snprintf cuts the text at the buffer size, so huge settings shorten it.
    std::snprintf(text, sizeof text, "A = %f, kappa = %f, nu = %f", energy_A, energy_kappa, energy_nu);
    return text;
}

double lattice::lattice_energy(const IntPoint* points, int count) {
    if (count < 2) return 0;
    double energy = 0;
    // Starting j at i + 2 takes each pair once and skips chain neighbours. With the initial
    // settings a unit square leaves two diagonals at d = 2, each 0.01 * exp(-0.64) / 2, about
    // 0.0053 together. The work grows with the square of count.
    for (int i = 0; i < count; ++i)
        for (int j = i + 2; j < count; ++j) {
            if (i == 0 && j == count - 1) continue;  // neighbours across the closing edge
            const int d = std::abs(points[i].x - points[j].x) + std::abs(points[i].y - points[j].y) +
                          std::abs(points[i].z - points[j].z);
            if (d == 0) continue;  // a self-avoiding polygon has none; no division by zero
            energy += energy_A * std::exp(-energy_kappa * d) / d;
            if (d == 1) energy += energy_nu;
        }
    return energy;
}

std::string lattice::energy_report(const CubicLatticeKnot& knot) {
    const _comp* c = knot.first_component;
    if (!c) return "";
    std::vector<IntPoint> points;
    const _edge* e = c->first_edge;
    for (int i = 0; i < c->edge_count; ++i, e = e->next) points.push_back(e->start);
    char text[200];
    std::snprintf(text, sizeof text, "%s, E = %f\n", energy_blurt_values().c_str(),
                  lattice_energy(points.data(), (int)points.size()));
    return text;
}
