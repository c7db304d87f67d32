// Equivalence classes of lattice knots: lists of canonical NEWS words of one length
// that the length-keeping moves connect, grown by sampling the engine with corner flips
// only, and kept as one text file per class ("N.news") in a folder.
#pragma once

#include <string>
#include <vector>

namespace lattice {

struct EqClass {
    int number = 0;  // the file number, or one more than the last class's when created
    int length = 0;  // the NEWS word length of its members
    std::vector<std::string> members;
};

extern std::vector<EqClass> eqclasses;  // in creation or file order
extern int eqclass_same_limit;          // 1000: samples in a row without news end an expansion
extern int eqclass_bfacf_steps;         // 108: moves per sample
extern bool eqclass_achiral;            // false
extern std::string eqclass_directory;   // the folder of the last load; empty at first

// Finds the engine knot's class (printing where); with create, a new class when none
// holds it. True when a class was created.
bool eqclass_locate(bool create);
// Grows the last class until eqclass_same_limit samples in a row bring nothing new.
void eqclass_expand();
// Replaces the classes by those of the folder's files 0.news, 1.news, ... (to the first
// missing one); the number read.
int eqclass_load(const std::string& directory);
// Writes every class into the folder; false after a report.
bool eqclass_save(const std::string& directory);
void eqclass_init();

}  // namespace lattice

void register_eqclass_commands();
