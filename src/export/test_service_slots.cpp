// Fills the developer test command's slot for the MRC reader.
#include "devtools/test_services.h"
#include "export/mrc.h"

void register_export_test_services_commands() {
    ExportTestServices services;
    services.read_mrc = read_mrc_file;
    install_export_test_services(services);
}
