// Fills the developer test command's slot for the retired OpenAL option.
#include "devtools/test_services.h"
#include "sound/openal.h"

void register_sound_test_services_commands() {
    SoundTestServices services;
    services.report_oal_option_retired = report_oal_option_retired;
    install_sound_test_services(services);
}
