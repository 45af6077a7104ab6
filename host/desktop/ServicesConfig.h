// The desktop's stand-ins for the services the phone's host provides, read from the services
// file (--services FILE; format in host/desktop/README.md). Every member has a default, so an
// absent file or section means: consent service reachable, player outside the EEA, the player
// answers the form, and a rewarded-video network that fills.
#pragma once

#include <string>

namespace desktop {

struct ConsentConfig {
    enum class FormAnswer { Player, Personalized, NonPersonalized, Error };

    bool reachable = true;
    bool eeaUser = false;
    FormAnswer formAnswer = FormAnswer::Player;
    // How long the form stays up before a configured answer is given.
    double formSeconds = 0.5;
};

struct VideoNetworkConfig {
    bool fill = true;
    // Time from initialize (and from the end of each ad) until a placement is ready.
    double readySeconds = 1.0;
    // Length of the test ad; it counts down on screen and can be skipped (not rewarded).
    double showSeconds = 3.0;
};

struct ServicesConfig {
    ConsentConfig consent;
    VideoNetworkConfig videoNetwork;
};

// Parses the text of a services file. On any error returns false with `error` saying what and
// where, and leaves `out` at its defaults (a half-read file is not used).
bool parseServicesConfig(const std::string& text, ServicesConfig& out, std::string& error);
// Reads and parses the file; a missing or unreadable file is an error too.
bool loadServicesConfig(const std::string& path, ServicesConfig& out, std::string& error);

const char* formAnswerName(ConsentConfig::FormAnswer answer);

}  // namespace desktop
