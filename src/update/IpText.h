#pragma once
// Dotted IPv4 address texts: the lenient prefill rule of the update window and the strict
// rule that decides where an echo request may go.

#include <QString>
#include <cstdint>
#include <optional>

namespace rv318 {

// Splits a dotted address into its four parts (each trimmed) and accepts it when every part is
// an integer in 0..255. Used only to prefill the address fields from the remembered address.
bool Valid_IP(const QString &IP, QString &ip1, QString &ip2, QString &ip3, QString &ip4);

// The address exactly as typed: four parts of one to three ASCII digits, each 0..255, joined by
// single dots, nothing else (no blanks, signs or host names, so nothing is ever resolved).
// The value has the first octet in its highest byte.
std::optional<uint32_t> parseDottedIPv4(const QString &text);

// A unicast address a device can have: not 0.x.x.x, not multicast, not reserved or broadcast.
bool isDeviceAddress(uint32_t address);

} // namespace rv318
