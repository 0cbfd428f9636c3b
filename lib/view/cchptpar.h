// cchptpar.h - the paragraph source of a help file: a paragraph-indexed file whose paragraphs
// are grouped into topics by a table after the last text. One topic shows at a time; topics
// are reached by key, along their next and previous keys, and back and forward in a history.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>
#include "ccparag.h"
#include "ccstack.h"

class CCFileStream;

// One 16-byte record of the topic table.
struct CCTopicData {
    LONG  nKey;
    LONG  nNextKey;       // the topic's own key: none
    LONG  nPrevKey;
    short nFirstParag;    // in the file
    short nParags;
};

class CCHprTxtParag : public CCParagraph {
public:
    enum { kStartTopic = 1000, kBufferSize = 2000 };

    explicit CCHprTxtParag(CCFileStream* pFile);
    virtual ~CCHprTxtParag();

    void SetFile(CCFileStream* pFile);
    virtual int         GetParagCount() { return nTopicParags; }
    virtual const char* GetParagraph(int i);

    BOOL GoToTopic(long nKey, BOOL bRecord);
    BOOL Back();
    BOOL Forward();
    BOOL Home() { return GoToTopic(kStartTopic, FALSE); }
    BOOL Previous() { return GoToTopic(nPrevTopic, TRUE); }
    BOOL Next() { return GoToTopic(nNextTopic, TRUE); }
    int  GetCurTopic() const { return nCurTopic; }
    int  GetTopicCount() const { return (int)arTopics.GetSize(); }

    BOOL bCanBack, bCanForward, bHasNext, bHasPrev;

protected:
    void ReadTable();
    int  FindTopic(long nKey) const;
    void UpdateFlags();

    CArray<CCTopicData, const CCTopicData&> arTopics;
    CCTopicData     tdRead;
    CCStack<long>   stBack;
    CCStack<long>   stForward;
    CCFileStream*   pFile;
    short           nTopicParags;
    short           nTopicFirst;
    int             nCurTopic;
    int             nNextTopic;
    int             nPrevTopic;
    char*           pchBuffer;
    int             nFileParags;
};
