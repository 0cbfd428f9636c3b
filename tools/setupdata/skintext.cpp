// skintext.cpp - the words of the wizard's pages, buttons and message box.
#include "skintext.h"

namespace setupdata {

namespace {

// One row ties a text's id to its wording in the three languages, so a translation sits beside the
// texts it must match. The rows are plain aggregates filled by brace lists: the id comes first and
// the strings follow in language order. Swapping the fields or adding one in between would mean
// rewriting each row of kWords.
struct Words {
    // The search key. SkinWords compares it with the id asked for and never uses a row's position,
    // so rows can be grouped by page and moved about without changing a result.
    SkinText id;
    // Indexed directly by the language number: 0 is Persian, 1 Arabic, 2 English. A row with fewer
    // than three strings would still compile, and the missing entries would be null pointers,
    // which SkinWords would hand on as they are, so a new row needs all three.
    const char* apsz[3];   // languages 0, 1, 2
};

const Words kWords[] = {
    {TxTitle, {"زلک الپیرود 1.3", "زلك البيرود 1.3", "Zelk Al-Pirod 1.3"}},
    {TxSubtitle, {"برنامه نصب", "برنامج التثبيت", "Setup"}},
    {TxCopyright,
     {"همه حقوق برای زلک محفوظ است.", "جميع الحقوق محفوظة لزلك.",
      "Copyright \xC2\xA9 Zelk. All rights reserved."}},
    {TxNext, {"بعدی", "التالي", "Next"}},
    {TxBack, {"قبلی", "السابق", "Back"}},
    {TxCancel, {"انصراف", "إلغاء", "Cancel"}},
    {TxOk, {"تأیید", "موافق", "OK"}},
    {TxBrowse, {"مرور...", "استعراض...", "Browse..."}},
    {TxChoose, {"انتخاب...", "اختيار...", "Choose..."}},
    {TxWeb, {"تارنمای زلک", "موقع زلك", "Zelk on the web"}},
    {TxYes, {"بله", "نعم", "Yes"}},
    {TxNo, {"خیر", "لا", "No"}},
    {TxAbort, {"قطع", "إنهاء", "Abort"}},
    {TxRetry, {"تکرار", "إعادة", "Retry"}},
    {TxIgnore, {"نادیده", "تجاهل", "Ignore"}},
    {TxTryAgain, {"تلاش دوباره", "حاول ثانية", "Try Again"}},
    {TxContinue, {"ادامه", "متابعة", "Continue"}},
    {TxBoxTitle, {"برنامه نصب زلک الپیرود", "برنامج تثبيت زلك البيرود", "Zelk Al-Pirod Setup"}},

    {TxWelcomeHead, {"خوش آمدید", "مرحبا بك", "Welcome"}},
    {TxWelcome1,
     {"به برنامه نصب زلک الپیرود 1.3 خوش آمدید.", "مرحبا بك في برنامج تثبيت زلك البيرود 1.3.",
      "Welcome to the setup of Zelk Al-Pirod 1.3."}},
    {TxWelcome2,
     {"این راهنما زلک الپیرود را روی رایانه شما نصب می‌کند. پیش از ادامه، همه برنامه‌های دیگر را "
      "ببندید.",
      "يثبت هذا المعالج زلك البيرود على حاسوبك. أغلق جميع البرامج الأخرى قبل المتابعة.",
      "This wizard installs Zelk Al-Pirod on your computer. Please close every other program "
      "before you go on."}},
    {TxWelcome3,
     {"برای ادامه، بعدی و برای خروج از نصب، انصراف را بزنید.",
      "انقر على التالي للمتابعة أو على إلغاء لمغادرة التثبيت.",
      "Click Next to continue, or Cancel to leave setup."}},

    {TxLicenceHead, {"توافق‌نامه کاربری", "اتفاقية الترخيص", "Licence agreement"}},
    {TxLicenceSub,
     {"لطفا توافق‌نامه را تا پایان بخوانید.", "يرجى قراءة الاتفاقية حتى نهايتها.",
      "Please read the agreement to the end."}},
    {TxAccept,
     {"بندهای توافق‌نامه را می‌پذیرم", "أوافق على بنود الاتفاقية",
      "I accept the agreement"}},
    {TxRefuse,
     {"بندهای توافق‌نامه را نمی‌پذیرم", "لا أوافق على بنود الاتفاقية",
      "I do not accept the agreement"}},

    {TxInfoHead, {"پیش از نصب", "قبل التثبيت", "Before you install"}},
    {TxInfoIntro,
     {"برنامه نصب این‌ها را روی رایانه شما می‌گذارد:", "سيضع برنامج التثبيت على حاسوبك ما يلي:",
      "Setup puts these on your computer:"}},
    {TxInfoItem1,
     {"برنامه زلک الپیرود و راهنمای آن", "برنامج زلك البيرود وتعليماته",
      "the Zelk Al-Pirod program and its help"}},
    {TxInfoItem2,
     {"قلم‌های فارسی، عربی و انگلیسی", "خطوطا فارسية وعربية وإنجليزية",
      "Persian, Arabic and English fonts"}},
    {TxInfoItem3,
     {"پوشه‌ای برای پژوهش‌های شخصی شما", "مجلدا لأبحاثك الشخصية",
      "a folder for your personal researches"}},
    {TxInfoSpace,
     {"نصب به حدود 780 مگابایت فضای آزاد نیاز دارد.",
      "يحتاج التثبيت إلى نحو 780 ميجابايت من المساحة الحرة.",
      "The installation needs about 780 MB of free disk space."}},
    {TxInfoNext,
     {"برای انتخاب پوشه‌ها بعدی را بزنید.", "انقر على التالي لاختيار المجلدات.",
      "Click Next to choose the folders."}},

    {TxFoldersHead, {"انتخاب پوشه‌ها", "اختيار المجلدات", "Choose folders"}},
    {TxProgramFolder, {"محل نصب برنامه:", "تثبيت البرنامج في:", "Install the program in:"}},
    {TxGroup, {"گروه برنامه:", "مجموعة البرامج:", "Program group:"}},
    {TxResearchFolder,
     {"محل ذخیره پژوهش‌های شخصی:", "حفظ الأبحاث الشخصية في:", "Save personal researches in:"}},
    {TxUtility, {"نصب ابزار", "تثبيت الأداة", "Install utility"}},
    {TxUtilityFolder, {"پوشه ابزار", "مجلد الأداة", "Utility folder"}},
    {TxSpaceRequired, {"فضای لازم:", "المساحة المطلوبة:", "Space required:"}},
    {TxMegabytes, {"مگابایت", "ميجابايت", "MB"}},

    {TxGroupHead, {"گروه برنامه:", "مجموعة البرامج:", "Program group:"}},
    {TxExistingGroups, {"گروه‌های موجود:", "المجموعات الموجودة:", "Existing groups:"}},

    {TxFinishHead, {"نصب به پایان رسید", "اكتمل التثبيت", "Setup is complete"}},
    {TxFinish1,
     {"زلک الپیرود روی رایانه شما نصب شد.", "تم تثبيت زلك البيرود على حاسوبك.",
      "Zelk Al-Pirod has been installed on your computer."}},
    {TxClose,
     {"برای بستن برنامه نصب، تأیید را بزنید.", "انقر على موافق لإغلاق برنامج التثبيت.",
      "Click OK to close setup."}},

    {TxMaintHead, {"نگهداری برنامه", "صيانة البرنامج", "Maintenance"}},
    {TxMaintSub,
     {"برگزینید برنامه نصب چه کند.", "اختر ما يفعله برنامج التثبيت.",
      "Choose what setup should do."}},
    {TxRepair, {"ترمیم", "إصلاح", "Repair"}},
    {TxRepairText,
     {"پرونده‌های برنامه دوباره نصب می‌شوند و تنظیمات و پژوهش‌های شما می‌مانند.",
      "إعادة تثبيت ملفات البرنامج مع الاحتفاظ بإعداداتك وأبحاثك.",
      "Install the program's files again and keep your settings and researches."}},
    {TxRemove, {"حذف", "إزالة", "Remove"}},
    {TxRemoveText,
     {"زلک الپیرود به‌طور کامل از این رایانه حذف می‌شود.",
      "إزالة زلك البيرود من هذا الحاسوب بالكامل.",
      "Remove Zelk Al-Pirod from this computer completely."}},

    {TxRemovedHead, {"برنامه حذف شد", "تمت إزالة البرنامج", "Program removed"}},
    {TxRemoved1,
     {"زلک الپیرود از رایانه شما حذف شد. پژوهش‌های شخصی شما بر جای ماندند.",
      "تمت إزالة زلك البيرود من حاسوبك. وبقيت أبحاثك الشخصية كما هي.",
      "Zelk Al-Pirod has been removed from your computer. Your personal researches were kept."}},
    {TxRepairedHead, {"برنامه ترمیم شد", "تم إصلاح البرنامج", "Program repaired"}},
    {TxRepaired1,
     {"پرونده‌های زلک الپیرود دوباره نصب شدند.", "تمت إعادة تثبيت ملفات زلك البيرود.",
      "The files of Zelk Al-Pirod have been installed again."}},
    {TxInterruptedHead, {"نصب نیمه‌کاره ماند", "توقف التثبيت", "Setup was interrupted"}},
    {TxInterrupted1,
     {"نصب پیش از کامل شدن پایان یافت و رایانه شما تغییری نکرد. برای نصب، برنامه نصب را دوباره "
      "اجرا کنید.",
      "انتهى التثبيت قبل اكتماله ولم يتغير حاسوبك. شغل برنامج التثبيت مرة أخرى لتثبيت البرنامج.",
      "Setup ended before Zelk Al-Pirod was installed. Your computer has not been changed. Run "
      "setup again to install the program."}},
    {TxFailedHead, {"نصب ناموفق بود", "فشل التثبيت", "Setup failed"}},
    {TxFailed1,
     {"خطایی نصب زلک الپیرود را متوقف کرد. فضای آزاد و پوشه‌ها را بررسی کنید و برنامه نصب را "
      "دوباره اجرا کنید.",
      "أوقف خطأ تثبيت زلك البيرود. تحقق من المساحة الحرة والمجلدات ثم شغل برنامج التثبيت مرة أخرى.",
      "An error stopped the installation of Zelk Al-Pirod. Check the free space and the "
      "folders, then run setup again."}},

    {TxLanguageHead, {"زبان", "اللغة", "Language"}},
    {TxLanguage1,
     {"زبان برنامه نصب و برنامه را برگزینید.", "اختر لغة برنامج التثبيت والبرنامج.",
      "Choose the language of setup and of the program."}},
    {TxLanguageName, {"فارسی", "العربية", "English"}},

    {TxTypeHead, {"نوع نصب", "نوع التثبيت", "Setup type"}},
    {TxType1,
     {"برگزینید چه مقدار از برنامه روی دیسک شما رونوشت شود.",
      "اختر مقدار ما ينسخ من البرنامج إلى قرصك.",
      "Choose how much of the program is copied to your disk."}},
    {TxCompact, {"فشرده", "مضغوط", "Basic"}},
    {TxFull, {"کامل", "كامل", "Full"}},

    {TxFolderDlgHead, {"انتخاب پوشه", "اختيار مجلد", "Choose a folder"}},
};

} // namespace

const char* SkinWords(SkinText id, int nLang)
{
    // A linear search is enough for a table of this size and needs no sorting. The first match
    // wins, so if an id were entered twice, the later row would never be reached. nLang is read
    // only once a row has matched.
    for (const Words& w : kWords)
        if (w.id == id)
            return w.apsz[nLang];
    // An id without a row gives an empty string rather than a null pointer, so callers can use the
    // result as text without a test. It also means that a forgotten row raises no error here: the
    // words are simply empty, in each language alike.
    return "";
}

} // namespace setupdata
