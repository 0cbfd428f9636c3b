// The fuzzing entry points of the text readers: paragraph-indexed files shown in a view, help
// files with their topic tables, annotation files, views over sources made of the input walked by
// the caret, and tree windows over sources whose shape and labels come from the input.
#include "fuzz_targets.h"

#include <windows.h>
#include <host.h>

#include "ccbitset.h"
#include "ccfstrm.h"
#include "ccsprlst.h"
#include "cchptpar.h"
#include "ccstrpar.h"
#include "cctree.h"
#include "cctrsrc.h"
#include "ccview.h"
#include "ccviwpar.h"

#include <fstream>
#include <string>
#include <vector>

namespace fuzz {

namespace {

// Failed reads may report through message boxes and debug output: keep none of it.
void Forget()
{
    host::ClearMessageBoxRecords();
    host::ClearDebugRecords();
}

void Pump()
{
    MSG msg;
    for (int i = 0; i < 1000 && PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE); i++) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// A top-level window for the views and trees of one input.
class Host : public CWnd {
public:
    Host() { CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, 420, 300, NULL, NULL); }
    ~Host() override { DestroyWindow(); }
};

// Shows a source in a view: laid out, measured, painted, walked by the caret and selected whole.
void ShowInView(CCParagraph* pSource)
{
    Host host;
    CCView view(pSource, NULL, NULL, 1);
    if (!view.Create(CRect(0, 0, 400, 280), &host, 7))
        return;
    int cx = 300, cy = 0;
    view.CalcIdealSize(&cx, &cy);
    view.UpdateWindow();
    for (int i = 0; i < 4; i++)
        view.PageDown();
    view.LineEnd();
    view.CharRight();
    view.WordLeft();
    view.SelectAll(TRUE);
    view.HilitSelection(CCColor(255, 255, 0));
    view.Invalidate(FALSE);
    Pump();
}

} // namespace

void ParagraphFile(const uint8_t* pData, size_t nSize)
{
    std::string path = PutFile("parags.cdf", pData, nSize);
    {
        CCViewParag src(path.c_str());
        int n = src.GetParagCount();
        for (int i = 0; i < n && i < 200; i++)
            src.GetParagLength(i);
        src.GetParagraph(n);
        ShowInView(&src);
    }
    CCViewParag reopened;
    reopened.Open(path.c_str());
    for (int i = 0; i < reopened.GetParagCount() && i < 50; i++)
        reopened.GetParagraph(i);
    Forget();
}

void HelpFile(const uint8_t* pData, size_t nSize)
{
    std::string path = PutFile("topics.hlp", pData, nSize);
    CCFileStream file(path.c_str(), FSTRM_READ | FSTRM_ABSOLUTE);
    CCHprTxtParag topics(&file);
    // Every topic of the table in turn, with the moves the help window offers.
    for (int t = 0; t < topics.GetTopicCount() && t < 64; t++) {
        topics.Next();
        topics.Previous();
        topics.Back();
        topics.Forward();
        for (int i = 0; i <= topics.GetParagCount() && i < 64; i++)
            topics.GetParagLength(i);
    }
    topics.Home();
    ShowInView(&topics);
    topics.SetFile(&file);
    Forget();
}

void AnnotationFile(const uint8_t* pData, size_t nSize)
{
    std::string path = PutFile("notes.ann", pData, nSize);
    CCStrParag src;
    for (const char* psz : {"first words of a text", "\\G\\002second \\k\\001\\000\\002\\000link\\E",
                            "", "a last paragraph with several words in it"})
        src.AddParagraph(psz);
    Host host;
    CCView view(&src, NULL, NULL, 1);
    if (view.Create(CRect(0, 0, 400, 280), &host, 7)) {
        // Whatever marks and highlights the file holds for key 1 are drawn and moved with the text.
        view.LoadAnnotations(1, path.c_str(), 0xFFFF, FALSE);
        view.UpdateWindow();
        view.SelectAll(TRUE);
        view.HilitSelection(CCColor(0, 255, 0));
        view.AddMark1AtCaret();
        view.RemoveHilitAtCaret();
        view.SaveAnnotations(1, path.c_str(), 0xFFFF, TRUE);
        view.LoadAnnotations(1, path.c_str(), 0xFFFF, TRUE);
        view.Invalidate(FALSE);
        Pump();
    }
    Forget();
}

namespace {

// The input cut into records of one size, each a paragraph (cut at its first NUL), as a list of
// fixed-size records gives them to a view.
class RecordList : public CCSuperList {
public:
    RecordList(const std::string& bytes, size_t cbRecord)
    {
        for (size_t i = 0; i < bytes.size() && records.size() < 4000; i += cbRecord)
            records.push_back(bytes.substr(i, cbRecord).c_str());
        nCount = (int)records.size();
    }
    LPCSTR GetItem(int i) override { return GetItemText(i); }
    LPCSTR GetItemText(int i) override { return i >= 0 && i < nCount ? records[size_t(i)].c_str() : ""; }
    LPCSTR GetItemRaw(int i, int) override { return GetItemText(i); }

private:
    std::vector<std::string> records;
};

// Where the caret stands must be a place of a laid-out line, whatever the step did.
void CheckCaret(CCView& view)
{
    const CCViewCaret& c = view.GetCaret();
    int i = view.GetDataManager().FindLine(c);
    if (i < 0)
        return;   // off the laid-out lines: the next update puts it on the first visible one
    if (c.nChNo < 0 || c.nChNo > view.GetDataManager().GetLineInfo(i).nCharCount)
        abort();
}

} // namespace

// A view over a list of fixed-size records or over the input's strings, in a view of either
// border, walked by every caret step, scroll code and word bound the input names. A step that
// never returns is the finding this looks for (a word step that cannot move).
void ViewSource(const uint8_t* pData, size_t nSize)
{
    Reader in{pData, nSize};
    int nKind = in.Next();
    size_t cbRecord = size_t(in.Next() % 64) + 1;
    std::string steps = in.Take(size_t(in.Next() % 64));
    std::string text = in.Rest();
    RecordList list(text, cbRecord);
    CCStrParag strings;
    for (size_t i = 0; i <= text.size() && strings.GetParagCount() < 4000; i += strlen(text.c_str() + i) + 1)
        strings.AddParagraph(text.c_str() + i);
    Host host;
    CCView* pView = nKind & 1 ? new CCView(&strings, NULL, NULL, (nKind >> 1) & 1)
                              : new CCView(&list, NULL, NULL, (nKind >> 1) & 1);
    if (pView->Create(CRect(0, 0, 300 + 20 * ((nKind >> 2) & 7), 120 + 20 * ((nKind >> 5) & 7)), &host, 7)) {
        pView->UpdateWindow();
        CheckCaret(*pView);
        for (unsigned char ch : steps) {
            switch (ch % 18) {
            case 0: pView->CharLeft(); break;
            case 1: pView->CharRight(); break;
            case 2: pView->WordLeft(); break;
            case 3: pView->WordRight(); break;
            case 4: pView->LineUp(); break;
            case 5: pView->LineDown(); break;
            case 6: pView->PageUp(); break;
            case 7: pView->PageDown(); break;
            case 8: pView->LineHome(); break;
            case 9: pView->LineEnd(); break;
            case 10: pView->ScrollLineUp(); break;
            case 11: pView->ScrollLineDown(); break;
            case 12: pView->GetWordBound((ch >> 5) & 3); break;
            case 13: pView->DoScroll((ch >> 5) & 7); break;
            case 14: pView->GoToParag(ch >> 5, 0, (ch >> 4) & 1); break;
            case 15: pView->SelectAll((ch >> 5) & 1); break;
            case 16: pView->SendMessage(WM_KEYDOWN, ch & 0x20 ? VK_END : VK_HOME, 0); break;
            default: pView->Invalidate(FALSE); Pump(); break;
            }
            CheckCaret(*pView);
        }
        Pump();
    }
    delete pView;
    Forget();
}

namespace {

// A forest built from the input: each record's depth (a step of at most one level down from the
// record before) and its label, raw bytes that the tree draws as coded text.
class InputSource : public CCTreeSource {
public:
    InputSource(const uint8_t* p, size_t n)
    {
        labels.push_back("");
        next.push_back(0);
        back.push_back(0);
        first.push_back(0);
        std::vector<int> lastAt;   // the last record at each depth
        size_t i = 0;
        while (i < n && labels.size() < 2000) {
            int nDepth = p[i++] % 8;
            if (nDepth > (int)lastAt.size())
                nDepth = (int)lastAt.size();
            size_t nLen = i < n ? p[i++] % 24 : 0;
            std::string label(reinterpret_cast<const char*>(p + i), std::min(nLen, n - i));
            i += label.size();
            int r = (int)labels.size();
            labels.push_back(label.c_str());
            next.push_back(0);
            first.push_back(0);
            lastAt.resize(size_t(nDepth) + 1, 0);
            int nPrev = lastAt[size_t(nDepth)];
            if (nPrev) {
                next[size_t(nPrev)] = r;
                back.push_back(nPrev);
            } else {
                int nParent = nDepth ? lastAt[size_t(nDepth) - 1] : 0;
                if (nParent)
                    first[size_t(nParent)] = r;
                back.push_back(nParent);
            }
            lastAt[size_t(nDepth)] = r;
        }
    }
    int AppOperation1(int) override { return 0; }
    int AppOperation2() override { return 0; }
    int GetRecordCount() override { return (int)labels.size() - 1; }
    int NextSibling(int r) override { return Valid(r) ? next[size_t(r)] : 0; }
    int BackLink(int r) override { return Valid(r) ? back[size_t(r)] : 0; }
    int FirstChild(int r) override { return Valid(r) ? first[size_t(r)] : 0; }
    LPCSTR GetHint(int r, int, int, int) override { return Valid(r) ? labels[size_t(r)].c_str() : ""; }
    int GetIconFrame(short, int, int nState) override { return nState; }
    int GetValue(int r) override { return r; }
    int GetFirstRecord() override { return GetRecordCount() ? 1 : 0; }
    LPCSTR GetLabel(int r, short, int, int) override { return Valid(r) ? labels[size_t(r)].c_str() : ""; }
    void Reload() override {}
    int AppOperation3() override { return 0; }
    int AppOperation4() override { return 0; }
    int AppOperation5(int, int) override { return 0; }
    int AppOperation6() override { return 0; }
    int AppOperation7(int, int, BYTE) override { return 0; }
    int AppOperation8(int, int) override { return 0; }

    std::vector<std::string> labels;

private:
    bool Valid(int r) const { return r > 0 && r < (int)labels.size(); }
    std::vector<int> next, back, first;
};

} // namespace

void TreeSource(const uint8_t* pData, size_t nSize)
{
    int nLanguage = nSize ? pData[0] % 3 : 2;
    InputSource src(nSize ? pData + 1 : pData, nSize ? nSize - 1 : 0);
    Host host;
    CCTree tree(&src, NULL, NULL, NULL, nLanguage == 2 ? 13 : 1, nLanguage);
    if (tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 280), &host, 100)) {
        CCBitSet ticks(src.GetRecordCount() + 1);
        tree.SetTicks(&ticks, NULL, NULL, TRUE);
        tree.UpdateWindow();
        int nLast = src.GetRecordCount();
        tree.SetCurRecord(nLast);
        tree.EnsureCurVisible();
        tree.ToggleCheck(nLast);
        tree.CheckAll();
        tree.InvertChecks();
        std::string path = tree.GetPath();
        tree.FindPath(path.c_str());
        if (nLast)
            tree.FindText(src.labels[size_t(nLast)].c_str(), TRUE);
        tree.FindVisibleText("a", TRUE);
        tree.CollapseLevel();
        tree.ToggleIndent();
        tree.CollapseAll();
        for (UINT vk : {VK_END, VK_RIGHT, VK_MULTIPLY, VK_HOME, VK_DOWN, VK_NEXT, VK_LEFT})
            tree.SendMessage(WM_KEYDOWN, vk, 0);
        tree.Invalidate(FALSE);
        Pump();
    }
    Forget();
}

} // namespace fuzz
