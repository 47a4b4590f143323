/*
 * Tests DecimalText, the single reader and writer of decimal text, under the C, ru_RU and de_DE
 * locales set through LocaleScope. The reading test runs each data row in all three locales and
 * checks that check() reports the same validator state and value. It also checks that read()
 * returns a value exactly when check() says Acceptable. The showing test checks the locale's
 * decimal separator, the absence of grouping, and that show() output reads back to the same
 * double.
 */
#include "app/decimaltext.h"
#include "tests/support/localescope.h"
#include "tests/support/testmain.h"

namespace {
// C uses "." as its decimal separator, while ru_RU and de_DE use ",", so each row is tried under
// both conventions.
const QStringList locales = {QStringLiteral("C"), QStringLiteral("ru_RU"), QStringLiteral("de_DE")};
} // namespace

// The one reader of typed numbers and the one way numbers are shown.
class TestDecimalText : public QObject
{
    Q_OBJECT

private slots:
    // A text reads the same in every locale: neither "." nor "," is ever a
    // digit group, whatever the locale groups with.
    void readsAlikeInEveryLocale_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("state");
        QTest::addColumn<double>("value");
        // Enum values go through int columns and are cast back to DecimalText::Form and
        // QValidator::State in the test.
        const int decimal = DecimalText::Decimal, whole = DecimalText::Whole;
        const int ok = QValidator::Acceptable, later = QValidator::Intermediate, bad = QValidator::Invalid;

        QTest::newRow("point") << "4.7" << decimal << ok << 4.7;
        QTest::newRow("comma") << "4,7" << decimal << ok << 4.7;
        // "1.000" reads as 1, not as one thousand.
        QTest::newRow("point is no group") << "1.000" << decimal << ok << 1.0;
        QTest::newRow("comma is no group") << "1,000" << decimal << ok << 1.0;
        // An inner blank is refused rather than read as a group separator.
        QTest::newRow("blank is no group") << "1 000" << decimal << bad << 0.0;
        QTest::newRow("no-break space is no group") << QStringLiteral("1\u00a0000") << decimal << bad << 0.0;
        QTest::newRow("negative") << "-0.5" << decimal << ok << -0.5;
        QTest::newRow("exponent") << "1e-3" << decimal << ok << 0.001;
        QTest::newRow("comma and exponent") << "1,5E3" << decimal << ok << 1500.0;
        QTest::newRow("blanks around") << " 2 " << decimal << ok << 2.0;
        QTest::newRow("separator last") << "4," << decimal << ok << 4.0;
        QTest::newRow("separator first") << ",5" << decimal << ok << 0.5;
        QTest::newRow("two separators") << "1.2,3" << decimal << bad << 0.0;
        QTest::newRow("unit letters") << "100n" << decimal << bad << 0.0;
        // 1e400 exceeds the range of double, so it is Invalid rather than infinite.
        QTest::newRow("too large") << "1e400" << decimal << bad << 0.0;
        QTest::newRow("infinity") << "inf" << decimal << bad << 0.0;
        // Intermediate marks text that could still become valid as more is typed.
        QTest::newRow("unfinished exponent") << "1e-" << decimal << later << 0.0;
        QTest::newRow("sign alone") << "-" << decimal << later << 0.0;
        QTest::newRow("empty") << "" << decimal << later << 0.0;
        QTest::newRow("whole") << "-12" << whole << ok << -12.0;
        QTest::newRow("whole refuses a separator") << "1,0" << whole << bad << 0.0;
        QTest::newRow("whole refuses an exponent") << "1e3" << whole << bad << 0.0;
    }
    void readsAlikeInEveryLocale()
    {
        QFETCH(QString, text);
        QFETCH(int, form);
        QFETCH(int, state);
        QFETCH(double, value);
        for (const QString &name : locales) {
            LocaleScope locale(name);
            // read is compared only for Acceptable rows; for the others its value is not checked.
            double read = 0;
            QCOMPARE(int(DecimalText::check(text, &read, DecimalText::Form(form))), state);
            if (state == QValidator::Acceptable)
                QCOMPARE(read, value);
            // read() returns a value exactly when check() reports Acceptable.
            QCOMPARE(DecimalText::read(text, DecimalText::Form(form)).has_value(),
                     state == QValidator::Acceptable);
        }
    }

    void showsTheLocaleSeparatorWithoutGroups_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("C") << "C" << 1234.5 << "1234.5";
        QTest::newRow("ru_RU") << "ru_RU" << 1234.5 << "1234,5";
        QTest::newRow("de_DE") << "de_DE" << 1234.5 << "1234,5";
        // A million is shown in full with no exponent and no group separators.
        QTest::newRow("a million, no exponent") << "ru_RU" << 1e6 << "1000000";
        QTest::newRow("shortest exact text") << "ru_RU" << 0.1 << "0,1";
        // Very small values switch to an exponent with two digits, here "-2,5e-09".
        QTest::newRow("tiny") << "de_DE" << -2.5e-9 << "-2,5e-09";
        // -0.0 is shown as "0", without a sign.
        QTest::newRow("no negative zero") << "C" << -0.0 << "0";
    }
    void showsTheLocaleSeparatorWithoutGroups()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, shown);
        LocaleScope scope(locale);
        QCOMPARE(DecimalText::show(value), shown);
        // What is shown can be typed back.
        QCOMPARE(*DecimalText::read(shown), value);
    }
};

TRELVIK_TEST_MAIN(TestDecimalText)
#include "tst_decimaltext.moc"
