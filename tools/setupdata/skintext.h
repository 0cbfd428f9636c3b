// skintext.h - the wizard's words that are drawn into the skins, in the three languages.
#pragma once

namespace setupdata {

enum SkinText {
    TxTitle, TxSubtitle, TxCopyright,
    TxNext, TxBack, TxCancel, TxOk, TxBrowse, TxChoose, TxWeb,
    TxYes, TxNo, TxAbort, TxRetry, TxIgnore, TxTryAgain, TxContinue, TxBoxTitle,
    TxWelcomeHead, TxWelcome1, TxWelcome2, TxWelcome3,
    TxLicenceHead, TxLicenceSub, TxAccept, TxRefuse,
    TxInfoHead, TxInfoIntro, TxInfoItem1, TxInfoItem2, TxInfoItem3, TxInfoSpace, TxInfoNext,
    TxFoldersHead, TxProgramFolder, TxGroup, TxResearchFolder, TxUtility, TxUtilityFolder,
    TxSpaceRequired, TxMegabytes,
    TxGroupHead, TxExistingGroups,
    TxFinishHead, TxFinish1, TxClose,
    TxMaintHead, TxMaintSub, TxRepair, TxRepairText, TxRemove, TxRemoveText,
    TxRemovedHead, TxRemoved1, TxRepairedHead, TxRepaired1,
    TxInterruptedHead, TxInterrupted1, TxFailedHead, TxFailed1,
    TxLanguageHead, TxLanguage1, TxLanguageName,
    TxTypeHead, TxType1, TxCompact, TxFull,
    TxFolderDlgHead,
    TxCount
};

// The UTF-8 text of one entry in language 0, 1 or 2.
const char* SkinWords(SkinText id, int nLang);

} // namespace setupdata
