#pragma once

#include <QtGlobal>

// The BIFF8 record types this program reads or writes.
namespace Biff {

enum Record : quint16 {
    Formula = 0x0006,
    Eof = 0x000A,
    FilePass = 0x002F,
    Font = 0x0031,
    Continue = 0x003C,
    Window1 = 0x003D,
    CodePage = 0x0042,
    DateMode = 0x0022,
    BoundSheet = 0x0085,
    MulRk = 0x00BD,
    Mms = 0x00C1,
    RString = 0x00D6,
    Xf = 0x00E0,
    InterfaceHdr = 0x00E1,
    InterfaceEnd = 0x00E2,
    Sst = 0x00FC,
    LabelSst = 0x00FD,
    Dimensions = 0x0200,
    Number = 0x0203,
    Label = 0x0204,
    BoolErr = 0x0205,
    String = 0x0207,
    Window2 = 0x023E,
    Rk = 0x027E,
    Style = 0x0293,
    Format = 0x041E,
    Bof = 0x0809,
};

constexpr quint16 version8 = 0x0600;
constexpr quint16 globalsSubstream = 0x0005;
constexpr quint16 worksheetSubstream = 0x0010;
// The largest body of one record; longer data goes on in CONTINUE records.
constexpr int maxRecordBody = 8224;

} // namespace Biff
