// libFuzzer target: the .xls reader (compound file and BIFF8) on arbitrary
// bytes. It must refuse or read, never crash, hang or read out of bounds.

#include "exchange/sheetcontent.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SheetContent content;
    QString detail;
    XlsFormat::read(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)), &content,
                    &detail);
    return 0;
}
