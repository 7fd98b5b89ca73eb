#pragma once

#include <QFont>

#include <string>

class SingleApplication;

// The program after its application object exists: translation, style, splash, service start,
// login, main window and event loop. 0 when another copy runs, the login is cancelled or the
// program ends normally; the service's result when it cannot start.
int RunVyManager(SingleApplication& app);

// The application font for a language code: the Chinese family only for exactly "Chs", 12 points.
QFont ApplicationFont(const std::string& languageCode);
