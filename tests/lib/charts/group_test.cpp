// The grouping of a chart's records: groups, their order and counts, series and their colours,
// the label formats, and the data source's maximum and sum.
#include "charttest.h"
#include "ccconvrt.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <limits>
#include <set>

namespace {

class GroupTest : public ChartTest {
protected:
    // A chart object (no window) in language nLang owns the grouping.
    CCGroupNode* Build(CCChartSuperData* pData, std::vector<int> anGroup, std::vector<int> anSeries,
                       const char* pszGroupFormat = "", const char* pszRecordFormat = "",
                       int nLang = 2, BOOL bColorTable = TRUE)
    {
        chart.reset(new CCChart(pData, 1, nullptr, nullptr, 1, clrBlack, clrBlack, clrWhite, nLang,
                                0));
        chart->bUseColorTable = bColorTable;
        CCBitSet setGroup(pData->GetAttribCount()), setSeries(pData->GetAttribCount());
        for (int n : anGroup)
            setGroup.Set(n, TRUE);
        for (int n : anSeries)
            setSeries.Set(n, TRUE);
        strGroup = pszGroupFormat;
        strRecord = pszRecordFormat;
        return chart->BuildGroups(&setGroup, &setSeries, &strGroup[0], &strRecord[0]);
    }
    std::unique_ptr<CCChart> chart;
    std::string strGroup, strRecord;
};

std::vector<int> Counts(const CCGroupNode* pHead)
{
    std::vector<int> v;
    for (CCGroupNode* g = pHead->pNext; g; g = g->pNext)
        v.push_back(CCGroup::GetCount(g->pFirstRecord));
    return v;
}

TEST_F(GroupTest, GroupsAreRunsOfEqualRecordsInSortedOrder)
{
    // The worked example: 7, 5, 5 make two groups, the two 5s first.
    auto data = Values({1, 2, 3}, {7, 5, 5});
    CCGroupNode* pHead = Build(data.get(), {0}, {0}, "g%0", "r%0");
    EXPECT_STREQ("2", pHead->achLabel);
    EXPECT_EQ(std::vector<int>({2, 1}), Counts(pHead));
    CCGroupNode* g1 = pHead->pNext;
    EXPECT_STREQ("g5", g1->achLabel);
    std::set<int> first = {CCGroup::GetFirstRecord(g1)->nRecord,
                           CCGroup::GetFirstRecord(g1)->pNext->nRecord};
    EXPECT_EQ(std::set<int>({1, 2}), first);
    EXPECT_EQ(nullptr, CCGroup::GetFirstRecord(g1)->pNext->pNext);
    EXPECT_STREQ("g7", g1->pNext->achLabel);
    EXPECT_EQ(0, CCGroup::GetFirstRecord(g1->pNext)->nRecord);
    EXPECT_STREQ("r7", CCGroup::GetFirstRecord(g1->pNext)->achText);
    EXPECT_EQ(nullptr, g1->pNext->pNext);

    // No group attribute: every record is equal, one group holds them all.
    pHead = Build(data.get(), {}, {0});
    EXPECT_STREQ("1", pHead->achLabel);
    EXPECT_EQ(std::vector<int>({3}), Counts(pHead));

    // No records: a head that counts none.
    auto empty = Values({});
    pHead = Build(empty.get(), {0}, {0});
    EXPECT_STREQ("0", pHead->achLabel);
    EXPECT_EQ(nullptr, pHead->pNext);
}

TEST_F(GroupTest, NumbersCompareWithoutOverflow)
{
    // A difference of these would wrap and put INT_MIN after INT_MAX.
    auto data = Values({1, 1, 1, 1}, {INT_MAX, INT_MIN, 0, -5});
    CCGroupNode* pHead = Build(data.get(), {0}, {0}, "%0");
    EXPECT_EQ(std::string("-2147483648:1|-5:3|0:2|2147483647:0"), TreeText(pHead));
}

TEST_F(GroupTest, SeriesShareColoursOfTheTableInOrderOfFirstOccurrence)
{
    // Attribute 0 groups, attribute 1 decides the series.
    std::vector<TestRecord> v = {
        {1, 0, {1, 30}, {}}, {1, 0, {0, 20}, {}}, {1, 0, {0, 10}, {}},
        {1, 0, {1, 10}, {}}, {1, 0, {1, 20}, {}}, {1, 0, {0, 30}, {}},
    };
    TableData data(2, v);
    CCGroupNode* pHead = Build(&data, {0}, {1});
    // Sorted by attribute 0 only: group 0 holds records 1, 2, 5 in some order; the series are
    // numbered as they first occur in that sequence, so the three colours of group 0 are the
    // table's first three and group 1 repeats them by attribute 1.
    std::map<int, COLORREF> colourOf;
    int nSeen = 0;
    for (CCGroupNode* g = pHead->pNext; g; g = g->pNext)
        for (CCRecordNode* r = CCGroup::GetFirstRecord(g); r; r = r->pNext) {
            int nKey = data.records[r->nRecord].anAttribs[1];
            if (!colourOf.count(nKey)) {
                EXPECT_EQ(chart->GetColor(nSeen), r->dwColor) << "series " << nSeen;
                colourOf[nKey] = r->dwColor;
                nSeen++;
            }
            EXPECT_EQ(colourOf[nKey], r->dwColor) << "record " << r->nRecord;
        }
    EXPECT_EQ(3, nSeen);

    // Every attribute in the series set: only equal records share.
    std::vector<TestRecord> w = {{1, 0, {4, 4}, {}}, {2, 0, {4, 4}, {}}, {3, 0, {4, 5}, {}}};
    TableData same(2, w);
    pHead = Build(&same, {}, {0, 1});
    std::map<int, COLORREF> byRecord;
    for (CCRecordNode* r = CCGroup::GetFirstRecord(pHead->pNext); r; r = r->pNext)
        byRecord[r->nRecord] = r->dwColor;
    EXPECT_EQ(byRecord[0], byRecord[1]);
    EXPECT_NE(byRecord[0], byRecord[2]);
}

TEST_F(GroupTest, SeriesPastTheColourTableWrapRoundIt)
{
    std::vector<double> ad(20, 1.0);
    std::vector<int> an;
    for (int i = 0; i < 20; i++)
        an.push_back(i);
    auto data = Values(ad, an);
    CCGroupNode* pHead = Build(data.get(), {0}, {0});
    // Twenty series over fifteen colours: series 15 takes colour 0 again.
    std::vector<COLORREF> v;
    for (CCGroupNode* g = pHead->pNext; g; g = g->pNext)
        v.push_back(CCGroup::GetFirstRecord(g)->dwColor);
    ASSERT_EQ(20u, v.size());
    EXPECT_EQ(g_adwChartColors[0], v[15]);
    EXPECT_EQ(g_adwChartColors[4], v[19]);
}

TEST_F(GroupTest, MixedSeriesColoursAddThirdsThatWrap)
{
    struct Case {
        std::vector<COLORREF> aclr;
        COLORREF want;
    };
    const Case kCases[] = {
        {{RGB(30, 60, 90), RGB(60, 90, 120), RGB(90, 120, 150)}, RGB(60, 90, 120)},
        {{RGB(200, 100, 50)}, RGB(66, 33, 16)},
        {std::vector<COLORREF>(6, RGB(255, 0, 0)), RGB(254, 0, 0)},   // 6 x 85 = 510
    };
    for (const Case& c : kCases) {
        // One series: the series set is empty, so every record compares equal.
        auto data = Values(std::vector<double>(c.aclr.size(), 1.0), {}, c.aclr);
        CCGroupNode* pHead = Build(data.get(), {}, {}, "", "", 2, FALSE);
        for (CCRecordNode* r = CCGroup::GetFirstRecord(pHead->pNext); r; r = r->pNext)
            EXPECT_EQ(c.want, r->dwColor) << c.aclr.size() << " records";
    }
}

TEST_F(GroupTest, TextAttributesGroupByTheirBytes)
{
    // Words of the Persian spelling dictionary, in its own order, with one word twice.
    std::ifstream in("/usr/share/hunspell/fa.dic");
    ASSERT_TRUE(in.good());
    std::string strLine;
    std::getline(in, strLine);   // the word count
    std::vector<std::string> astrWords;
    while (astrWords.size() < 300 && std::getline(in, strLine)) {
        std::string w = strLine.substr(0, strLine.find('/'));
        if (!w.empty())
            astrWords.push_back(w);
    }
    ASSERT_EQ(300u, astrWords.size());
    astrWords.push_back(astrWords[7]);
    std::vector<TestRecord> v;
    for (const std::string& w : astrWords)
        v.push_back({1.0, 0, {0}, {w}});
    TableData data(1, v, {0});
    CCGroupNode* pHead = Build(&data, {0}, {0}, "%0", "%0");

    std::vector<std::string> want(astrWords);
    std::sort(want.begin(), want.end(), [](const std::string& a, const std::string& b) {
        return strcmp(a.c_str(), b.c_str()) < 0;
    });
    want.erase(std::unique(want.begin(), want.end()), want.end());
    std::vector<std::string> got;
    int nRecords = 0;
    for (CCGroupNode* g = pHead->pNext; g; g = g->pNext) {
        got.push_back(g->achLabel);
        for (CCRecordNode* r = CCGroup::GetFirstRecord(g); r; r = r->pNext, nRecords++)
            EXPECT_EQ(astrWords[r->nRecord], std::string(r->achText));
    }
    EXPECT_EQ(want, got);
    EXPECT_EQ(301, nRecords);
    EXPECT_EQ(std::to_string(want.size()), pHead->achLabel);
}

TEST_F(GroupTest, LabelFormats)
{
    // Record 0: value 25 of a total of 100; attributes 3, 14 and the text "ab".
    std::vector<TestRecord> v = {{25, 0, {3, 14, 0}, {"", "", "ab"}}, {75, 0, {1, 2, 0}, {"", "", "cd"}}};
    TableData data(3, v, {2});
    struct Case {
        const char* pszFormat;
        const char* pszWant;
        BOOL bWant;
    };
    const Case kCases[] = {
        {"%%", "%", TRUE},
        {"%p%%", " 25.0%", TRUE},
        {"%P of all", " 25.0 of all", TRUE},
        {"%F/%f", " 25.0/ 25.0", TRUE},
        {"Q2 %0", "Q2 3", TRUE},
        {"%1%2", "14ab", TRUE},
        {"%1P", "14P", TRUE},
        {"%01x", "14x", TRUE},
        {"PF 7", "PF 7", TRUE},
        {"ab%", "ab", FALSE},
        {"ab%xcd", "ab", FALSE},
        {"%0 %9 %1", "3  14", TRUE},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszFormat);
        host::ClearDebugRecords();
        Build(&data, {}, {}, "", c.pszFormat);
        CCGroup* pGroup = chart->GetGroup();
        char achOut[260];
        // The record format is the one Build left in the group.
        EXPECT_EQ(c.bWant, pGroup->FormatLabel(0, achOut, FALSE));
        EXPECT_STREQ(c.pszWant, achOut);
        EXPECT_EQ(strstr(c.pszFormat, "%9") != nullptr, Reported("Attrib count should be up to 3"));
    }
}

TEST_F(GroupTest, ShareOfAZeroTotalIsZero)
{
    auto data = Values({0, 0});
    Build(data.get(), {}, {}, "", "%P");
    EXPECT_STREQ("  0.0", CCGroup::GetFirstRecord(chart->GetGroup()->GetTree()->pNext)->achText);
}

// Figures and shares of values past the single-precision range are the values' own (they
// read "inf"), and shares of sums past the double range too; the hint shows the record's text.
TEST_F(GroupTest, FiguresAndSharesOfAnyDouble)
{
    struct Case {
        std::vector<double> ad;
        const char* pszFormat;
        const char* pszFirst;
    };
    const Case kCases[] = {
        {{1e300, 1e300}, "%F", "1e+300"},
        {{-1e300, 1}, "%F", "-1e+300"},
        {{1e-300, 1}, "%F", "  0.0"},
        {{1e300, 1e300}, "%P", " 50.0"},
        {{1e300, 3e300}, "%F %P", "1e+300  25.0"},
        {{1e40, 0}, "%F/%P", "1e+40/100.0"},
        // Sums past the double range (they read 0.0).
        {{1e308, 1e308}, "%P", " 50.0"},
        {{1.5e308, 1e308, -1e308}, "%P", "100.0"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszFormat);
        auto data = Values(c.ad);
        CCGroupNode* pHead = Build(data.get(), {}, {}, "", c.pszFormat);
        EXPECT_STREQ(c.pszFirst, CCGroup::GetFirstRecord(pHead->pNext)->achText);
    }
}

// Right to left, %F and %P put a figure with letters between language switches in record
// labels, so that what shows a label can write it in a Latin face (shaping turned its "e" into
// a Persian letter); English labels, group labels and other figures are as they were.
TEST_F(GroupTest, RightToLeftRecordLabelsSetFiguresWithLettersApart)
{
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    const double dInf = std::numeric_limits<double>::infinity();
    struct Case {
        std::vector<double> ad;
        const char* pszFormat;
        int nLang;
        std::string strLabel;
    };
    const Case kCases[] = {
        {{1e300, 1}, "%F", 0, "\\G\\0021e+300\\G\\000"},
        {{-1e300, 1}, "x%Fy", 1, "x\\G\\002-1e+300\\G\\001y"},
        {{dNaN, 1}, "%F", 0, "\\G\\002  nan\\G\\000"},
        {{-dInf, 1}, "%F", 0, "\\G\\002 -inf\\G\\000"},
        // A share of no number is none.
        {{dNaN, 1}, "%P %F", 1, "\\G\\002  nan\\G\\001 \\G\\002  nan\\G\\001"},
        {{1e-300, 1}, "%F", 0, "  0.0"},
        {{12.5, 12.5}, "%F %P", 1, " 12.5  50.0"},
        {{1e300, 1}, "%F", 2, "1e+300"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.pszFormat << " " << c.ad[0] << " language " << c.nLang);
        auto data = Values(c.ad);
        CCGroupNode* pHead = Build(data.get(), {}, {}, c.pszFormat, c.pszFormat, c.nLang);
        EXPECT_EQ(c.strLabel, CCGroup::GetFirstRecord(pHead->pNext)->achText);
        // The group label, held shaped, keeps the same figures apart.
        std::vector<std::string> recordFigures, groupFigures;
        for (const CCLabelRun& r : CCGroup::SplitLabel(c.strLabel.c_str()))
            if (r.bLatin)
                recordFigures.push_back(r.strText);
        for (const CCLabelRun& r : CCGroup::SplitLabel(pHead->pNext->achLabel))
            if (r.bLatin)
                groupFigures.push_back(r.strText);
        EXPECT_EQ(recordFigures, groupFigures);
        if (recordFigures.empty()) {
            EXPECT_EQ(std::string::npos, std::string(pHead->pNext->achLabel).find('\\'));
        }
    }
    // The text beside a figure is shaped on its own.
    {
        auto data = Values({1e300, 1});
        const std::string strWord = "\x8E\xA9\x9C";
        std::string strFormat = strWord + " %F";
        CCGroupNode* pHead = Build(data.get(), {}, {}, strFormat.c_str(), "", 0);
        char achWord[64];
        CCGroup::ShapeDisplayText((strWord + " ").c_str(), achWord, sizeof(achWord), 52, 1);
        EXPECT_EQ(std::string(achWord) + "\\G\\0021e+300\\G\\000", pHead->pNext->achLabel);
    }
    // Near the node's end a figure that would not fit with its switches goes plain.
    std::vector<TestRecord> v = {{1e300, 0, {0}, {std::string(250, 'w')}}};
    TableData data(1, v, {0});
    CCGroupNode* pHead = Build(&data, {}, {}, "", "%0%F", 0);
    EXPECT_EQ(std::string(250, 'w') + "1e+300", CCGroup::GetFirstRecord(pHead->pNext)->achText);
}

// A label's runs: the text between the switches shaped, the figures as they stand; a label
// without switches is one shaped run, as it was shaped whole.
TEST_F(GroupTest, ShapedLabelsKeepTheirFiguresApart)
{
    const std::string strWord = "\x8E\xA9\x9C";   // beh, noon, dal
    auto Shaped = [](const std::string& str) {
        char ach[260];
        CCGroup::ShapeDisplayText(str.c_str(), ach, sizeof(ach), 52, 1);
        return std::string(ach);
    };
    struct Case {
        std::string strLabel;
        std::vector<std::pair<std::string, bool>> runs;
    };
    const Case kCases[] = {
        {"", {{"", false}}},
        {strWord + " 12.5", {{Shaped(strWord + " 12.5"), false}}},
        {"\\G\\0021e+300\\G\\000 " + strWord, {{"1e+300", true}, {Shaped(" " + strWord), false}}},
        {strWord + "\\G\\002nan\\G\\001", {{Shaped(strWord), false}, {"nan", true}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.strLabel);
        std::vector<std::pair<std::string, bool>> runs;
        for (const CCLabelRun& r : CCGroup::ShapeLabel(c.strLabel.c_str(), 52, 1))
            runs.push_back({r.strText, r.bLatin});
        EXPECT_EQ(c.runs, runs);
    }
}

TEST_F(GroupTest, LongTextsAreCutToTheNode)
{
    std::string strLong(600, 'w');
    std::vector<TestRecord> v = {{1, 0, {0}, {strLong}}, {1, 0, {0}, {strLong + "x"}}};
    TableData data(1, v, {0});
    CCGroupNode* pHead = Build(&data, {0}, {0}, "%0", "%0%0");
    // Equal in their first 259 bytes, the two texts compare equal and share a group.
    EXPECT_STREQ("1", pHead->achLabel);
    EXPECT_EQ(259u, strlen(pHead->pNext->achLabel));
    EXPECT_EQ(259u, strlen(CCGroup::GetFirstRecord(pHead->pNext)->achText));
}

TEST_F(GroupTest, GroupLabelsAreInDisplayFormExceptInEnglish)
{
    // A text in the library's encoding: beh, noon, dal.
    std::vector<TestRecord> v = {{1, 0, {0}, {"\x8E\xA9\x9C"}}};
    TableData data(1, v, {0});
    char achWant[260], achRev[260] = "\x8E\xA9\x9C";
    CCConvert::ReverseString(achRev);
    g_Convert.Convert(achRev, achWant, 52, 1, 0, 0, 260);
    CCConvert::ReverseString(achWant);
    CCGroupNode* pHead = Build(&data, {}, {}, "%0", "%0", 0);
    EXPECT_STREQ(achWant, pHead->pNext->achLabel);
    // Record labels keep the stored text.
    EXPECT_STREQ("\x8E\xA9\x9C", CCGroup::GetFirstRecord(pHead->pNext)->achText);
    pHead = Build(&data, {}, {}, "%0", "%0", 2);
    EXPECT_STREQ("\x8E\xA9\x9C", pHead->pNext->achLabel);
}

TEST_F(GroupTest, MaximumAndSum)
{
    struct Case {
        std::vector<double> ad;
        double dMax, dMaxLog, dSum;
    };
    const Case kCases[] = {
        {{}, -1.0, -1.0, 0.0},
        {{-3, -2.5}, -1.0, 0.0, -5.5},   // nothing above -1; no logarithm, plotted as 0
        {{10, 1000, 100}, 1000, 3.0, 1110},
    };
    for (const Case& c : kCases) {
        auto data = Values(c.ad);
        EXPECT_DOUBLE_EQ(c.dMax, data->GetMaxValue(FALSE));
        EXPECT_DOUBLE_EQ(c.dMaxLog, data->GetMaxValue(TRUE));
        EXPECT_DOUBLE_EQ(c.dSum, data->GetSumValue(FALSE));
    }
    auto data = Values({1, 2});
    host::ClearDebugRecords();
    EXPECT_FALSE(data->IsTextAttrib(0));
    data->IsTextAttrib(1);
    EXPECT_EQ(1, host::CountDebugRecords(host::DebugKind::Assert));
}

} // namespace
