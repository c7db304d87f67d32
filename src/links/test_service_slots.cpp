// Fills the developer test command's slot for the environment report.
#include "devtools/test_services.h"
#include "links/environment.h"

void register_links_test_services_commands() {
    LinksTestServices services;
    services.environment = macOSEnviroment;
    install_links_test_services(services);
}
