/*
 * Tests ZipFileWriter by writing one-entry archives and reading them back with Python's zipfile
 * module, run as a separate process, so the writer is checked against a reader that shares none of
 * its code. Each data row goes through the same path: a QBuffer source, addFile, close, then a
 * Python script whose JSON output gives the CRC check, the entry's name, method, Unix mode and
 * SHA-256 of its content. A second test writes into /dev/full to check how a full disk is
 * reported. The whole case is skipped when python3 is absent.
 */
#include "app/zipfilewriter.h"
#include "tests/support/testmain.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// Fixed path; initTestCase skips every test when it does not exist.
const QString python = QStringLiteral("/usr/bin/python3");

// Python's zipfile, a reader that shares no code with the writer: checks
// every CRC and lists each entry's name, method, Unix mode and content hash.
const char *const readBack = R"(
import hashlib, json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    bad = z.testzip()
    print(json.dumps({"bad": bad, "entries": [
        {"name": i.filename, "method": i.compress_type, "mode": i.external_attr >> 16,
         "sha256": hashlib.sha256(z.read(i)).hexdigest()} for i in z.infolist()]}))
)";

QJsonObject readWithPython(const QString &archive)
{
    QProcess process;
    process.start(python, {"-c", readBack, archive});
    // Gives an empty object after a 60-second timeout or a non-zero exit, with Python's stderr in
    // the log; the caller treats empty as failure.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning("%s", process.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // Fixed seed 42, so every run gets the same bytes; random bytes do not compress, which is why
    // the row using them expects method 0.
    QRandomGenerator generator(42);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

} // namespace

class TestZipFileWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!QFile::exists(python))
            QSKIP("The archives are read back with /usr/bin/python3, which is missing.");
    }

    void independentReaderGetsTheContentBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("method"); // 8 deflated, 0 stored
        QByteArray text;
        // Each line is about 35 bytes, so the loop runs on the order of 90,000 times until the
        // text reaches 3 MiB.
        for (int i = 0; text.size() < 3 * 1024 * 1024; ++i) // many read and deflate chunks
            text += "element " + QByteArray::number(i) + " 10k 0805 resistor;\n";
        QTest::newRow("compressible, several chunks") << "store.sqlite" << text << 8;
        QTest::newRow("incompressible is stored") << "store.sqlite" << randomBytes(600 * 1024) << 0;
        QTest::newRow("empty") << "store.sqlite" << QByteArray() << 0;
        QTest::newRow("name outside ASCII")
            << QStringLiteral("Bauteile_ÄÖÜ_склад.sqlite") << QByteArray("abc") << 0;
    }

    void independentReaderGetsTheContentBack()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, method);
        QTemporaryDir dir;
        QFile archive(dir.filePath("a.zip"));
        QVERIFY(archive.open(QIODevice::WriteOnly));
        QBuffer source(&content);
        QVERIFY(source.open(QIODevice::ReadOnly));
        ZipFileWriter writer(&archive);
        QVERIFY2(writer.addFile(name, &source, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup,
                                QDateTime(QDate(2024, 3, 5), QTime(14, 30, 10))),
                 qPrintable(writer.errorString()));
        QVERIFY(writer.close());
        archive.close();

        const QJsonObject read = readWithPython(archive.fileName());
        QVERIFY(!read.isEmpty());
        // testzip yields None, serialised as JSON null, only when every entry's CRC matches;
        // otherwise it names the first bad entry.
        QVERIFY(read.value("bad").isNull());
        const QJsonArray entries = read.value("entries").toArray();
        QCOMPARE(entries.size(), 1);
        const QJsonObject entry = entries.first().toObject();
        QCOMPARE(entry.value("name").toString(), name);
        QCOMPARE(entry.value("method").toInt(), method);
        // Octal 0100640 is the regular-file type bits plus rw-r-----, the Unix form of ReadOwner |
        // WriteOwner | ReadGroup.
        QCOMPARE(entry.value("mode").toInt(), 0100640);
        QCOMPARE(entry.value("sha256").toString().toLatin1(),
                 QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
        // The repetitive text must shrink to under a quarter of its size, or deflating is not
        // really taking place.
        if (method == 8)
            QVERIFY(archive.size() < content.size() / 4);
    }

    // The reason must say the disk is full, not "Unknown error".
    void fullDiskIsReportedInPlainWords()
    {
        QFile full("/dev/full");
        // Unbuffered makes each write go to the device and fail there, instead of waiting in
        // QFile's buffer.
        if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            QSKIP("No /dev/full on this system.");
        QByteArray content = randomBytes(1024);
        QBuffer source(&content);
        QVERIFY(source.open(QIODevice::ReadOnly));
        ZipFileWriter writer(&full);
        QVERIFY(!writer.addFile("store.sqlite", &source, QFile::ReadOwner, QDateTime::currentDateTime()));
        QVERIFY(writer.ranOutOfRoom());
        // The reason names the folder that holds the file, "/dev" for "/dev/full".
        QVERIFY2(writer.errorString().startsWith(
                     QStringLiteral("The disk that holds the folder \"/dev\" is full")),
                 qPrintable(writer.errorString()));
    }
};

TRELVIK_TEST_MAIN(TestZipFileWriter)
#include "tst_zipfilewriter.moc"
