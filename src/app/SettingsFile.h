#pragma once
// Kelmar.xml: the values the configurator remembers from one run to the next.

#include <QString>

namespace rv318 {

struct Globals;

struct Settings {
    QString Conf_Name;
    QString Last_IP_Address = QStringLiteral("192.168.2.205");
    QString Language_Name = QStringLiteral("English");
    bool Enable_Internet = false;
    bool Enable_Update = false;
    QString EDE_File_Path;
};

// Path of the settings file in the workspace folder.
QString settingsPath(const QString &exeDir);

// Reads the settings; each value falls back to its default on its own. A missing or damaged
// file gives all defaults.
Settings readSettings(const QString &path);

// Writes a fresh document holding exactly the six values, atomically. On failure returns false
// and sets `error`.
bool writeSettings(const QString &path, const Settings &settings, QString *error = nullptr);

// Moves values between the file's view and the process-wide values.
Settings settingsFrom(const Globals &g);
void applySettings(const Settings &s, Globals &g);

} // namespace rv318
