#pragma once
// Device addresses typed as text: dotted IPv4, IPv4 with a port, KNX addresses.

#include <QString>
#include <cstdint>

namespace rv318 {

// Dotted IPv4 address into b1..b4 (b1 before the first "."). Returns true on ERROR. Parts are
// not trimmed; a bad part gives 0 and the later parts are still read. Empty text: error, the
// outputs untouched.
bool Parse_IP(const QString &text, uint8_t &b1, uint8_t &b2, uint8_t &b3, uint8_t &b4);

// "a.b.c.d:port", every part trimmed. Returns true on SUCCESS; on failure all outputs are 0.
bool Parse_IP_Port(const QString &text, uint8_t &b1, uint8_t &b2, uint8_t &b3, uint8_t &b4,
                   uint16_t &port);

// 0 when `text` is a valid KNX group (`group` true) or individual address, 1 when not.
int Check_KNX_Address(const QString &text, bool group, bool allowZero);

// True when the text holds no "." (written as a group address).
bool Is_KNX_Group_Form(const QString &text);

} // namespace rv318
