// Context menus of items: Open and Explore, Create Shortcut and Delete. Commands are offsets
// from the caller's first identifier; they stay the same whichever items are shown, so Delete
// is always 16 and Create Shortcut 17.
#include "shell_internal.h"

#include <host.h>

#include <string.h>
#include <strings.h>

namespace shell {
namespace {

// Builds the context menu of a group of items and carries out what the user picks from it.
// QueryContextMenu, InvokeCommand and GetCommandString share one fixed table of commands, whose
// offsets and names are both accepted as keys. Whether a command applies depends on the kinds of
// the items held, and the two later calls test that again, so they need no earlier
// QueryContextMenu. Opening and exploring are handed to the host one item at a time, while
// deletion goes to the shell's file operation as a single batch.
struct Verb {
    UINT uOffset;
    const char* verb;
    const char* text;
    const char* help;
};
const Verb kOpen = {0, "open", "&Open", "Opens the selected items."};
const Verb kExplore = {1, "explore", "E&xplore", "Explores the selected folders."};
const Verb kLink = {17, "link", "Create &Shortcut", "Creates shortcuts to the selected items."};
const Verb kDelete = {16, "delete", "&Delete", "Deletes the selected items."};
const Verb* const kVerbs[] = {&kOpen, &kExplore, &kLink, &kDelete};

bool IsFileSystemItem(const Location& loc) { return loc.kind == Kind::Folder || loc.kind == Kind::File; }

class ContextMenu : public IContextMenu, public ObjectBase {
public:
    explicit ContextMenu(const std::vector<Location>& items) : m_items(items) {}
    SHELL_IUNKNOWN()

    STDMETHODIMP QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast, UINT uFlags) override
    {
        UINT uNext = 0, nAt = indexMenu;
        auto add = [&](const Verb* v) {
            // A command whose identifier would pass the caller's last one is left out without
            // failing the call.
            if (idCmdFirst + v->uOffset > idCmdLast)
                return;
            if (InsertMenuA(hmenu, nAt, MF_BYPOSITION | MF_STRING, idCmdFirst + v->uOffset, v->text))
                nAt++;
            // The maximum is kept because commands are not added in offset order: Create Shortcut
            // makes it 18, and Delete at 16 must not lower it to 17.
            if (v->uOffset + 1 > uNext)
                uNext = v->uOffset + 1;
        };
        add(&kOpen);
        SetMenuDefaultItem(hmenu, idCmdFirst + kOpen.uOffset, FALSE);
        if (uFlags & CMF_DEFAULTONLY)
            return MAKE_HRESULT(SEVERITY_SUCCESS, 0, uNext);
        if (AllFolders())
            add(&kExplore);
        if (AllFileSystem()) {
            if (InsertMenuA(hmenu, nAt, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr))
                nAt++;
            add(&kLink);
            add(&kDelete);
        }
        // The success code carries the highest offset used plus one, which tells the caller where
        // its next free identifier starts.
        return MAKE_HRESULT(SEVERITY_SUCCESS, 0, uNext);
    }

    STDMETHODIMP InvokeCommand(LPCMINVOKECOMMANDINFO pici) override
    {
        if (!pici)
            return E_INVALIDARG;
        const Verb* v = Find(pici->lpVerb);
        // A verb can arrive by name without a menu having been shown, so whether it fits the items
        // is tested here too.
        if (!v || !Offered(v))
            return E_INVALIDARG;
        if (v == &kOpen || v == &kExplore) {
            for (const Location& loc : m_items) {
                host::ShellRecord r;
                r.operation = v->verb;
                r.file = ParsingPath(loc);
                r.parameters = pici->lpParameters ? pici->lpParameters : "";
                r.directory = pici->lpDirectory ? pici->lpDirectory : "";
                r.nShowCmd = pici->nShow;
                host::ShellLaunch(r);
            }
            return S_OK;
        }
        if (v == &kDelete)
            return Delete();
        // Open, Explore and Delete have returned by now, so the verb left is Create Shortcut.
        return MakeLinks();
    }

    STDMETHODIMP GetCommandString(UINT_PTR idCmd, UINT uType, UINT*, LPSTR pszName, UINT cchMax) override
    {
        const Verb* v = nullptr;
        for (const Verb* p : kVerbs)
            if (p->uOffset == idCmd && Offered(p))
                v = p;
        if (!v)
            return E_INVALIDARG;
        // Validation needs no buffer, so it is answered before the buffer is checked.
        if (uType == GCS_VALIDATEA)
            return S_OK;
        const char* text = uType == GCS_VERBA ? v->verb : uType == GCS_HELPTEXTA ? v->help : nullptr;
        if (!text || !pszName || !cchMax)
            return E_INVALIDARG;
        // strncpy adds no terminator when the text fills the space, so the last byte is set by
        // hand and long text is cut to cchMax - 1 characters.
        strncpy(pszName, text, cchMax - 1);
        pszName[cchMax - 1] = '\0';
        return S_OK;
    }

private:
    bool AllFolders() const
    {
        for (const Location& loc : m_items)
            if (!IsFolderKind(loc.kind))
                return false;
        return true;
    }
    bool AllFileSystem() const
    {
        for (const Location& loc : m_items)
            if (!IsFileSystemItem(loc))
                return false;
        return true;
    }
    bool Offered(const Verb* v) const
    {
        if (v == &kExplore)
            return AllFolders();
        if (v == &kLink || v == &kDelete)
            return AllFileSystem();
        return true;
    }
    static const Verb* Find(LPCSTR lpVerb)
    {
        for (const Verb* v : kVerbs) {
            // A value whose high bits are zero is an offset, not a pointer, and must not be read
            // as text. A null verb therefore counts as offset 0, which is Open.
            if (IS_INTRESOURCE(lpVerb) ? (UINT)(UINT_PTR)lpVerb == v->uOffset : (lpVerb && !strcasecmp(lpVerb, v->verb)))
                return v;
        }
        return nullptr;
    }

    HRESULT Delete()
    {
        // The operation expects names that each end in a zero, with one more zero closing the
        // list: "C:\a", 0, "C:\b", 0, 0.
        std::string from;
        for (const Location& loc : m_items)
            from += loc.path + '\0';
        from += '\0';
        SHFILEOPSTRUCTA op = {};
        op.wFunc = FO_DELETE;
        op.pFrom = from.c_str();
        op.fFlags = FOF_ALLOWUNDO;
        int nError = SHFileOperationA(&op);
        if (nError)
            return HRESULT_FROM_WIN32((DWORD)nError);
        for (const Location& loc : m_items)
            SHChangeNotify(loc.kind == Kind::Folder ? SHCNE_RMDIR : SHCNE_DELETE, SHCNF_PATHA, loc.path.c_str(), nullptr);
        return S_OK;
    }

    // "Shortcut to <name>.lnk" beside each item; a number when that name is taken.
    HRESULT MakeLinks()
    {
        for (const Location& loc : m_items) {
            // Works because the name is the tail of the path: "C:\docs\a.txt" has 13 characters
            // and "a.txt" 5, which leaves "C:\docs\".
            std::string folder = loc.path.substr(0, loc.path.size() - loc.name.size());
            std::string path = folder + "Shortcut to " + loc.name + ".lnk";
            for (int n = 2; GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; n++)
                path = folder + "Shortcut (" + std::to_string(n) + ") to " + loc.name + ".lnk";
            IShellLinkA* pLink = nullptr;
            HRESULT hr = CreateShellLink(IID_IShellLinkA, (void**)&pLink);
            if (FAILED(hr))
                return hr;
            pLink->SetPath(loc.path.c_str());
            IPersistFile* pFile = nullptr;
            hr = pLink->QueryInterface(IID_IPersistFile, (void**)&pFile);
            if (SUCCEEDED(hr)) {
                std::u16string wide = AnsiToWide(path);
                hr = pFile->Save(wide.c_str(), TRUE);
                pFile->Release();
            }
            pLink->Release();
            // A failure stops the loop, and shortcuts already saved for earlier items stay.
            if (FAILED(hr))
                return hr;
            SHChangeNotify(SHCNE_CREATE, SHCNF_PATHA, path.c_str(), nullptr);
        }
        return S_OK;
    }

    std::vector<Location> m_items;
};

STDMETHODIMP ContextMenu::QueryInterface(REFIID riid, void** ppv)
{
    return Answer(riid, ppv, {{&IID_IContextMenu, static_cast<IContextMenu*>(this)}});
}

} // namespace

HRESULT CreateContextMenu(HWND, const std::vector<Location>& items, REFIID riid, void** ppv)
{
    ContextMenu* p = new ContextMenu(items);
    HRESULT hr = p->QueryInterface(riid, ppv);
    // Gives up the creator's own reference. After a successful query the caller's reference keeps
    // the object alive; after a failed one the object goes here.
    p->Release();
    return hr;
}

} // namespace shell
