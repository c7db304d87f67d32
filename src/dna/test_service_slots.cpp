// Fills the developer test command's slot for the DNA arcs.
#include "devtools/test_services.h"
#include "dna/looping.h"

void register_dna_test_services_commands() {
    DnaTestServices services;
    services.create_arc = dna_create_arc;
    install_dna_test_services(services);
}
