#pragma once
// Bank 1 of a configuration folder without project files, written out from the layout table:
// every byte not set here is 0. Shared by the compiler's and the bank reader's tests.

#include <QByteArray>
#include <cstdint>

namespace testimages {

inline void put16(QByteArray &a, int at, uint32_t v)
{
    a[at] = char(v & 0xFF);
    a[at + 1] = char((v >> 8) & 0xFF);
}

inline void put32(QByteArray &a, int at, uint32_t v)
{
    put16(a, at, v & 0xFFFF);
    put16(a, at + 2, v >> 16);
}

inline QByteArray expectedImageA()
{
    QByteArray a(2560, '\0');
    put32(a, 0, 125000);
    put32(a, 12, 9600);
    put16(a, 16, 8);
    a.replace(40, 12, QByteArray::fromHex("C0A8000AFFFFFF00FFFFFFFF"));
    put16(a, 52, 10000);
    put16(a, 54, 10001);
    put16(a, 56, 10001);
    put32(a, 60, 9600);
    put16(a, 64, 8);
    a[98] = 0x10;
    put32(a, 252, 0x5C000);
    a.replace(436, 8, QByteArray(8, 8));
    put16(a, 460, 3671);
    put16(a, 468, 50000);
    put16(a, 470, 50001);
    put16(a, 472, 50002);
    put16(a, 478, 512);
    put32(a, 480, 0x68800);
    put32(a, 1896, 6000);
    put32(a, 1900, 100);
    put32(a, 2044, 4558);
    return a;
}

} // namespace testimages
