// Kelmar.xml, the settings reader. What it reads must survive being written and read again:
// the configurator writes the settings back on every exit.

#include "FuzzSupport.h"

#include "app/SettingsFile.h"

namespace {

// Equality over the six fields the round trip is checked on: configuration name, address,
// language, both internet switches and the EDE path.
bool operator==(const rv318::Settings &a, const rv318::Settings &b)
{
    return a.Conf_Name == b.Conf_Name && a.Last_IP_Address == b.Last_IP_Address &&
           a.Language_Name == b.Language_Name && a.Enable_Internet == b.Enable_Internet &&
           a.Enable_Update == b.Enable_Update && a.EDE_File_Path == b.EDE_File_Path;
}

// Percent-encodes every byte except letters, digits, "-._~" and the four kept characters (space,
// slash, dot, colon), so a quote, newline or control byte in a read value prints as %XX and each
// field stays on one line of the report.
QByteArray escaped(const QString &s) { return s.toUtf8().toPercentEncoding(" /.:"); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace rv318;
    // Whatever readSettings makes of arbitrary bytes becomes the reference; the target only checks
    // that writing it and reading it back yields the same values.
    const Settings read = readSettings(fuzz::writeScratch("Kelmar.xml", data, size));
    const QString again = fuzz::scratchPath("Kelmar-again.xml");
    QString error;
    // A failed write aborts like a crash, so the input that caused it is kept.
    RV318_FUZZ_CHECK(writeSettings(again, read, &error), "cannot write the settings: %s", qPrintable(error));
    const Settings back = readSettings(again);
    // The two switches are compared but not printed, so a mismatch only in them shows equal text
    // on all four lines.
    RV318_FUZZ_CHECK(back == read, "settings changed on the way through the file:\n"
                     "  project  %s -> %s\n  address  %s -> %s\n  language %s -> %s\n  EDE path %s -> %s",
                     escaped(read.Conf_Name).constData(), escaped(back.Conf_Name).constData(),
                     escaped(read.Last_IP_Address).constData(), escaped(back.Last_IP_Address).constData(),
                     escaped(read.Language_Name).constData(), escaped(back.Language_Name).constData(),
                     escaped(read.EDE_File_Path).constData(), escaped(back.EDE_File_Path).constData());
    return 0;
}
