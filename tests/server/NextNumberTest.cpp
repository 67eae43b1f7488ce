/*
 * Tests the procedure that hands out sequential record numbers, first under competition and then
 * case by case. Two child processes run TakeNumbers on one shared site and print what they
 * receive, while the parent collects the lines and looks for duplicates. A ready/go exchange over
 * the children's input and output lines starts both loops together. The second test calls the
 * procedure directly and checks how sequences are separated and which code and text each refusal
 * gives.
 */
#include "platform/db/Connection.h"
#include "server/ServerObjects.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestSite.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QRegularExpression>
#include <QSet>

namespace {

using test::TestSite;

// @NextNumber goes in empty and comes back with either the new number or, on refusal, the reason.
db::Parameters NextNumberCall(const QString& type, const QString& agency,
                              const QString& serverKey) {
    return {{QStringLiteral("@NumberType"), type},
            {QStringLiteral("@Agency"), agency},
            {QStringLiteral("@ServerKey"), serverKey},
            {QStringLiteral("@NextNumber"), QString(), db::ParameterDirection::InputOutput}};
}

// Agency, two-digit year, type, a sequence of at least six digits.
bool InNormalForm(const QString& number) {
    // Anchored at both ends, so extra text fails. SO26OFF000001 splits into SO, 26, OFF and
    // 000001; a sequence beyond 999999 simply becomes longer.
    static const QRegularExpression form(QStringLiteral("^[A-Z]{1,4}\\d{2}[A-Z]{1,3}\\d{6,}$"));
    return form.match(number).hasMatch();
}

// Prints count numbers, one a line, from the site at its root.
int TakeNumbers(const QStringList& arguments) {
    // The child opens the site through SiteFolder and not through TestSite, so it registers the
    // server objects itself before it connects.
    server::RegisterServerObjects();
    const server::SiteFolder site(arguments.value(0));
    const auto cfg = site.Connect(QStringLiteral("CFG"));
    // Reports that the slow start is over, then waits for the parent. Without this the first child
    // could finish before the second begins, and nothing would compete.
    test::SendLine(QStringLiteral("ready"));
    test::ReceiveLine();
    // The arguments are the site root, the server key and the count. A missing count converts to
    // 0, so no number would be taken.
    for (int i = 0; i < arguments.value(2).toInt(); ++i) {
        db::Parameters call =
            NextNumberCall(QStringLiteral("OFF"), QStringLiteral("SO"), arguments.value(1));
        cfg->CallProcedure(QStringLiteral("tvsp_GetNextNumber;1"), call);
        if (call.Value(db::ReturnValueName).toInt() != 0) return 1;
        test::SendLine(call.Value(QStringLiteral("@NextNumber")).toString());
    }
    return 0;
}
const test::ChildRoutineRegistrar takeNumbers("take-numbers", TakeNumbers);

TEST(NextNumber, TwoProcessesNeverShareANumber) {
    constexpr int count = 500;
    const TestSite site;
    test::ChildProcess first(QStringLiteral("take-numbers"),
                             {site.Root(), site.ServerKey(), QString::number(count)});
    test::ChildProcess second(QStringLiteral("take-numbers"),
                              {site.Root(), site.ServerKey(), QString::number(count)});
    EXPECT_EQ(first.ReadLine(), QStringLiteral("ready"));
    EXPECT_EQ(second.ReadLine(), QStringLiteral("ready"));
    first.WriteLine(QStringLiteral("go"));
    second.WriteLine(QStringLiteral("go"));
    QSet<QString> numbers;
    for (test::ChildProcess* child : {&first, &second})
        for (int i = 0; i < count; ++i) {
            const QString number = child->ReadLine();
            EXPECT_TRUE(InNormalForm(number)) << number.toStdString();
            numbers.insert(number);
        }
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(second.Wait(), 0);
    // A number given out twice would collapse into one set entry, leaving fewer than 1000.
    EXPECT_EQ(numbers.size(), 2 * count);
    const QString year = QString::number(QDate::currentDate().year() % 100).rightJustified(2, u'0');
    // With a count of 500 the last number in 2026 is SO26OFF001000, as an unbroken sequence
    // starting at 1 would give.
    EXPECT_TRUE(numbers.contains(
        QStringLiteral("SO%1OFF%2").arg(year).arg(2 * count, 6, 10, QLatin1Char('0'))));
}

TEST(NextNumber, OneSequencePerTypeAndAgencyOrAReasonForNone) {
    struct Case {
        const char* type;
        const char* agency;
        bool knownServer;
        int returnValue;
        const char* number;  // after the year; or the description
    };
    // The order matters because the cases share one site: the second OFF case gets 2 since "so"
    // continues the sequence of "SO", while another type or agency starts again at 1.
    const Case cases[] = {
        {"OFF", "SO", true, 0, "OFF000001"},           {"OFF", "so", true, 0, "OFF000002"},
        {"ARR", "SO", true, 0, "ARR000001"},           {"OFF", "PD", true, 0, "OFF000001"},
        {"", "SO", true, 1, "Invalid number type"},    {"OFF", "", true, 2, "Invalid agency"},
        {"OFF", "SO", false, 3, "Unknown server key"},
    };
    const TestSite site;
    const auto cfg = site.Connect(QStringLiteral("CFG"));
    const QString year = QString::number(QDate::currentDate().year() % 100).rightJustified(2, u'0');
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "/" + c.agency);
        db::Parameters call =
            NextNumberCall(QLatin1String(c.type), QLatin1String(c.agency),
                           c.knownServer ? site.ServerKey() : QStringLiteral("nokey"));
        cfg->CallProcedure(QStringLiteral("tvsp_GetNextNumber"), call);
        EXPECT_EQ(call.Value(db::ReturnValueName).toInt(), c.returnValue);
        // On success the agency is put in capitals, so "so" in 2026 expects SO26OFF000002. On
        // refusal the description stands alone.
        const QString expected = c.returnValue == 0 ? QString::fromLatin1(c.agency).toUpper() +
                                                          year + QLatin1String(c.number)
                                                    : QLatin1String(c.number);
        EXPECT_EQ(call.Value(QStringLiteral("@NextNumber")).toString(), expected);
    }
}

}  // namespace
