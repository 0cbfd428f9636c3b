// texts.cpp - the language object's texts and the engine's messages, as written.
#include "texts.h"

namespace setupdata {

// Holds the wizard's fixed texts and the engine's messages as literals, and puts the messages
// together on demand. The setup texts are two parallel constant arrays, one of names and one of
// words per language, joined only by position. The messages are lists of lines: small helpers mark
// a line as words or as an argument, three builders lay out the registry messages that share a
// pattern, and one function gathers the whole list. Callers reach that list through
// EngineMessages, which builds it on first use and then hands out the same object. Wherever a
// language index appears, 0 is Persian, 1 is Arabic and 2 is English.
const char* const g_apszSetupTextNames[kSetupTextCount] = {
    "ExitQuestion", "InstallPathNotAccessible", "NoSpace", "NoSpaceForUtility", "RequiredLabel",
    "AvailableLabel", "ResearchPathNotAccessible", "RemovalQuestion", "UtilityPathNotAccessible",
    "ScreenSize", "CdNeeded", "CdNotNeeded",
};

// The second index is the position in g_apszSetupTextNames, so g_apszSetupTexts[2][4] is "required
// space: " because name 4 is "RequiredLabel". Adding, removing or moving a text means the same
// change in the names and in each of the three languages. Adjacent literals are joined by the
// compiler: a lost comma glues two texts together, shifts the later ones up by one and leaves the
// last pointer null without an error. Trailing spaces belong to the texts. In English, "\\G\\002"
// puts six visible characters into the string, not a control byte.
const char* const g_apszSetupTexts[kLanguages][kSetupTextCount] = {
    {
        "آیا می‌خواهید از برنامه نصب خارج شوید؟",
        "مسیر نصب برنامه در دسترس نیست!",
        "فضای کافی در پوشه مشخص‌شده وجود ندارد. لطفا مقداری از فضای دیسک را آزاد کنید و/یا "
        "برنامه‌ها را در پوشه دیگری نصب کنید.",
        "فضای کافی برای نصب ابزار در پوشه مشخص‌شده وجود ندارد. لطفا مقداری از فضای دیسک را آزاد "
        "کنید یا ابزار را در پوشه دیگری نصب کنید. ",
        "فضای مورد نیاز: ",
        "فضای موجود: ",
        "مسیر ذخیره پژوهش‌های شخصی در دسترس نیست!",
        "آیا مطمئن هستید که می‌خواهید برنامه را به‌طور کامل حذف کنید؟",
        "مسیر نصب ابزار در دسترس نیست!",
        "صفحه نمایش باید دست‌کم 800 در 600 نقطه باشد",
        "تا زمانی که برنامه در حال اجراست، لوح فشرده باید در دیسک‌گردان بماند",
        "تا زمانی که برنامه در حال اجراست، نیازی به نگه داشتن لوح فشرده در دیسک‌گردان نیست.",
    },
    {
        "هل تريد الخروج من برنامج التثبيت؟",
        "مسار تثبيت البرنامج غير متاح!",
        "لا توجد مساحة كافية في المجلد المحدد. يرجى تحرير بعض المساحة على القرص و/أو تثبيت "
        "البرامج في مجلد آخر.",
        "لا توجد مساحة كافية في المجلد المحدد لتثبيت الأداة. يرجى تحرير بعض المساحة على القرص أو "
        "تثبيت الأداة في مجلد آخر. ",
        "المساحة المطلوبة: ",
        "المساحة المتاحة: ",
        "مسار حفظ الأبحاث الشخصية غير متاح!",
        "هل أنت متأكد أنك تريد إزالة البرنامج بالكامل؟",
        "مسار تثبيت الأداة غير متاح!",
        "يجب ألا تقل دقة الشاشة عن 800 في 600 نقطة",
        "يجب إبقاء القرص المدمج في محرك الأقراص طوال مدة تشغيل البرنامج",
        "لن تكون هناك حاجة إلى إبقاء القرص المدمج في محرك الأقراص أثناء تشغيل البرنامج.",
    },
    {
        "Do you want to exit setup?",
        "Distination path for installing the program is not accessible!",
        "There is no enough space available in the specified directory. Please free some of the "
        "disk space and/or install the programs in another directory.",
        "There is no enough space in the specified directory to install the Utility. Please free "
        "some of the disk space or install the Utility in another directory. ",
        "required space: ",
        "available space: ",
        "Distination path for saving personal researches is not accessible!",
        "Are you sure you want to remove the program completely?",
        "Distination path for installing the utility is not accessible!",
        "Screen area must be at least \r\n 800*600 pixels",
        "\\G\\002You must keep the CD into the drive as long as the Program is running",
        "\\G\\002It will not be necessary to keep the CD into the drive as long as the Program is "
        "running.",
    },
};

namespace {

// Makes a line of Persian or Arabic words. Argument number 0 says that the line carries no
// argument. The 'T' mark is what tells these lines from those that hold Latin text, so it has to
// follow the script of the words and not the language of the message: a Persian message can mix
// both kinds. An empty string gives a blank line, which still counts as a line of the message.
MessageLine T(const char* psz) { return {'T', psz, 0, ""}; }
// Makes a line of Latin text with no argument. The English lists use it throughout, and the
// Persian and Arabic ones use it for words that stay in Latin letters, such as "GetLastError:" in
// IDS_ERROR_48 and the installer's name in IDS_ERROR_77. Writing one of those with T would mark it
// as Persian or Arabic script.
MessageLine E(const char* psz) { return {'E', psz, 0, ""}; }
// Makes a line built around argument n of the message, with optional fixed text on either side.
// Numbers start at 1, since 0 is what T and E store for a line without an argument. In this table
// each message uses the same argument numbers in its three languages, so a change to one list
// usually has to be carried to the other two.
MessageLine A(int n, const char* pszBefore = "", const char* pszAfter = "")
{
    // The mark is 'E' in Persian and Arabic messages too, so the text before and after has to be
    // Latin. That is why IDS_ERROR_64 has A(1, "Volume: ") in Persian, while its Arabic list puts
    // the translated word on a T line of its own and follows it with a bare A(1). For argument 2
    // with the value 500, A(2, "", " KB") describes the line "500 KB".
    return {'E', pszBefore, n, pszAfter};
}

// Sentences that several messages share.
const char* const kFaError = "خطا:";
// The Persian and Arabic error labels serve IDS_ERROR_1 and IDS_ERROR_116. They end in a colon
// because the argument they introduce comes on the next line, not on the same one. The English
// label is written out in both messages.
const char* const kArError = "خطأ:";
// The label above the system's error code or text, used by the file messages 22, 31 and 32, by 123
// and 124, and by the three registry builders. The argument after it is number 2 in most of these
// but number 3 in ValueMessage, so the label says nothing about which number follows. English has
// no shared constant, because its messages differ between "System error:" and "System Error:".
const char* const kFaSystemError = "خطای سیستم:";
const char* const kArSystemError = "خطأ في النظام:";
// The closing advice of the messages about reading or finding a file: 22, 27, 30, 31 and 33. A
// change here shows in all five. The shortcut message IDS_ERROR_100 has similar advice of its own,
// because it speaks of the shortcut file.
const char* const kEnVerifyFile = "Verify that the file exists and that you can access it.";
const char* const kFaVerifyFile = "بررسی کنید که پرونده وجود دارد و به آن دسترسی دارید.";
const char* const kArVerifyFile = "تحقق من وجود الملف ومن إمكانية الوصول إليه.";
// The closing advice for failed writes, used by IDS_ERROR_26 and IDS_ERROR_32. It speaks of the
// directory where the reading messages speak of the file, so the two sets of advice are not
// interchangeable.
const char* const kEnVerifyDir = "Verify that you have access to that directory.";
const char* const kFaVerifyDir = "بررسی کنید که به آن پوشه دسترسی دارید.";
const char* const kArVerifyDir = "تحقق من أن لديك صلاحية الوصول إلى ذلك المجلد.";
// Advice used only by the registry builders. Its place differs by language: the Persian lists put
// it before the system error, and the Arabic lists put kArKeyAccess last. The English lists have
// no such line, which is why there is no English constant beside these two.
const char* const kFaKeyAccess = "بررسی کنید که اجازه دسترسی به این کلید را دارید.";
const char* const kArKeyAccess = "تحقق من أن لديك صلاحية الوصول إلى هذا المفتاح.";
// The last line of the Persian registry messages. It has no Arabic or English partner, so the
// Persian lists from KeyMessage and ValueMessage end differently from the others. IDS_ERROR_123
// and IDS_ERROR_124 have their own wording about a support group and do not use this one.
const char* const kFaSupport = "برای راهنمایی با پشتیبانی فنی تماس بگیرید.";
// The opening of IDS_ERROR_45, 46 and 84. The sentence is cut in three: this line, the path as
// argument 1, and a line that says what is wrong with it. The last line therefore has to read as a
// continuation, not as a sentence that stands alone.
const char* const kFaThePath = "مسیر زیر:";
const char* const kArThePath = "المسار:";
// The whole text of both IDS_ERROR_15 and IDS_ERROR_85, which are separate entries with the same
// words in each language. To make one of them differ, give it its own literal instead of editing
// the constant.
const char* const kEnOutOfMemory = "Out of memory. Shut down other applications before retrying.";
const char* const kFaOutOfMemory = "حافظه کافی نیست. پیش از تلاش دوباره، برنامه‌های دیگر را ببندید.";
const char* const kArOutOfMemory = "الذاكرة غير كافية. أغلق التطبيقات الأخرى قبل إعادة المحاولة.";
// The first line of IDS_ERROR_30 and IDS_ERROR_33, which have the same lines in all three
// languages. Both follow it with the file name as argument 1 and the advice on checking the file.
const char* const kFaSourceMissing = "پرونده مبدأ پیدا نشد:";
const char* const kArSourceMissing = "لم يتم العثور على الملف المصدر:";
// Shared by IDS_ERROR_22, 27 and 31 in Persian and Arabic. The English openings are written out in
// each message because they are not equal: 22 ends in a colon, while 27 and 31 do not. Replacing
// them with one constant would change the English wording.
const char* const kFaReadError = "خطا در خواندن از پرونده:";
const char* const kArReadError = "خطأ في القراءة من الملف:";
// Shared by IDS_ERROR_26 and IDS_ERROR_32. As with reading, the English lines stay separate
// because 26 has no colon and 32 has one. Only 32 goes on to the system error as argument 2.
const char* const kFaWriteError = "خطا در نوشتن در پرونده:";
const char* const kArWriteError = "خطأ في الكتابة إلى الملف:";
// Opens IDS_ERROR_86 and IDS_ERROR_87, with the drive as argument 1 on the next line. The two
// messages part only at their end, where cancelling leads back to the previous drive in one and to
// the browse window in the other.
const char* const kFaNoDisk = "دیسکی در این درایو نیست:";
const char* const kArNoDisk = "لا يوجد قرص في المحرك:";
// Ends in a comma on purpose: the sentence goes on in the next line, where IDS_ERROR_86 and 87
// each say what cancelling does. It must not be the last line of a message. Arabic has no partner
// for it, since there the whole sentence is one line after a blank one.
const char* const kFaInsertRetry = "لطفا دیسکی بگذارید و تلاش دوباره را بزنید،";
// Opens IDS_ERROR_64 and IDS_ERROR_68. IDS_ERROR_29, also about a full disk, has its own first
// line because it speaks of installing one file and gives no figures.
const char* const kFaNoSpace = "فضای دیسک کافی نیست.";
const char* const kArNoSpace = "لا توجد مساحة كافية على القرص.";
// The same words as the RequiredLabel setup text, but without its trailing space, because here the
// figure stands on the next line as argument 2 with " KB" after it. The two are separate literals,
// so a change of wording has to be made in both places.
const char* const kFaRequired = "فضای مورد نیاز:";
const char* const kArRequired = "المساحة المطلوبة:";
// Pairs with argument 3, as the required space pairs with argument 2, in IDS_ERROR_64 and
// IDS_ERROR_68. Swapping the labels without the arguments would show the figures under the wrong
// words. The setup text AvailableLabel holds the same words with a trailing space.
const char* const kFaAvailable = "فضای موجود:";
const char* const kArAvailable = "المساحة المتاحة:";

// A registry message "Could not <verb> key" with one argument.
MessageText KeyMessage(const char* pszKey, const char* pszEn, const char* pszFa, const char* pszAr)
{
    // Argument 1 is the key and argument 2 the system error. The texts come in as English,
    // Persian, Arabic but are stored as Persian, Arabic, English, and since all the parameters
    // have one type the compiler will not notice a swap. Punctuation is left to the caller:
    // IDS_ERROR_51 passes "Could not open key:" with its colon, which gives that line, the key, a
    // blank line, "System error:" and argument 2. The Persian and Arabic lists have six lines and
    // the English five.
    return {pszKey,
            {{T(pszFa), A(1), T(kFaKeyAccess), T(kFaSystemError), A(2), T(kFaSupport)},
             {T(pszAr), A(1), T(""), T(kArSystemError), A(2), T(kArKeyAccess)},
             {E(pszEn), A(1), E(""), E("System error:"), A(2)}}};
}

// A registry message on a value and a key, three arguments.
MessageText ValueMessage(const char* pszKey, const char* pszEn, const char* pszEnKey,
                         const char* pszFa, const char* pszFaKey, const char* pszAr,
                         const char* pszArKey)
{
    // Argument 1 is the value, 2 the key and 3 the system error, so the error number moves up by
    // one compared with KeyMessage. Each language passes two phrases, one above the value and one
    // above the key. For IDS_ERROR_55 the English lines are "Could not write value", argument 1,
    // "to key", argument 2, a blank line, "System error:" and argument 3. The second phrase is a
    // parameter because it changes with the verb: reading and deleting say "from key".
    return {pszKey,
            {{T(pszFa), A(1), T(pszFaKey), A(2), T(kFaKeyAccess), T(kFaSystemError), A(3),
              T(kFaSupport)},
             {T(pszAr), A(1), T(pszArKey), A(2), T(""), T(kArSystemError), A(3),
              T(kArKeyAccess)},
             {E(pszEn), A(1), E(pszEnKey), A(2), E(""), E("System error:"), A(3)}}};
}

// A registry message that lists names of a key.
MessageText NamesMessage(const char* pszKey, const char* pszEn, const char* pszFa,
                         const char* pszAr)
{
    // Has the same layout as KeyMessage in Persian and English. The Arabic list differs by one
    // line: it has no blank between the key and the system error, so it has five lines instead of
    // six. Folding the two builders into one would change the Arabic layout of one group.
    // IDS_ERROR_58, which is about security information and not about names, uses this layout too.
    return {pszKey,
            {{T(pszFa), A(1), T(kFaKeyAccess), T(kFaSystemError), A(2), T(kFaSupport)},
             {T(pszAr), A(1), T(kArSystemError), A(2), T(kArKeyAccess)},
             {E(pszEn), A(1), E(""), E("System error:"), A(2)}}};
}

// Builds the complete list anew at each call, and the braced list is copied element by element
// into the vector, so EngineMessages is the only caller and keeps the result. Each entry is a key
// followed by the Persian, Arabic and English lines, in that order. Nothing here checks for a
// repeated key or for a language in the wrong place.
std::vector<MessageText> BuildMessages()
{
    // The IDS_ERROR entries are in text order, not number order, so 100 to 129 stand between 1 and
    // 15; the last three keys follow no order, so a binary search over the list would fail.
    // Languages may differ in line count: IDS_ERROR_68 has ten lines in Persian and eight in
    // English. Blank lines are entries too, and dropping one moves the lines after it. The double
    // braces inside the English text of IDS_ERROR_5 are characters of the string, not part of the
    // initialiser.
    return {
        {"IDS_ERROR_0", {{T("خطای مهلک:")}, {T("خطأ فادح:")}, {E("Fatal error:")}}},
        {"IDS_ERROR_1", {{T(kFaError), A(1)}, {T(kArError), A(1)}, {E("Error:"), A(1)}}},
        {"IDS_ERROR_100",
         {{T("میان‌بر زیر حذف نشد:"), A(1),
           T("بررسی کنید که پرونده میان‌بر وجود دارد و به آن دسترسی دارید.")},
          {T("تعذرت إزالة الاختصار:"), A(1), T("تحقق من وجود ملف الاختصار ومن إمكانية الوصول إليه.")},
          {E("Could not remove shortcut"), A(1),
           E("Verify that the shortcut file exists and that you can access it.")}}},
        {"IDS_ERROR_114",
         {{T("متغیر محیطی زیر به‌روز نشد:"), A(1),
           T("بررسی کنید که اجازه کافی برای تغییر متغیرهای محیطی دارید.")},
          {T("تعذر تحديث متغير البيئة:"), A(1),
           T("تحقق من أن لديك الصلاحيات الكافية لتعديل متغيرات البيئة.")},
          {E("Could not update environment variable"), A(1),
           E("Verify that you have sufficient privileges to modify environment variables.")}}},
        {"IDS_ERROR_115",
         {{T("شما اجازه کافی برای کامل کردن این نصب برای همه کاربران این رایانه را ندارید."),
           T("به‌عنوان مدیر سیستم وارد شوید و دوباره نصب را آغاز کنید.")},
          {T("ليست لديك الصلاحيات الكافية لإكمال هذا التثبيت لجميع مستخدمي هذا الجهاز."),
           T("سجل الدخول بصفتك مسؤولا ثم أعد محاولة التثبيت.")},
          {E("You do not have sufficient privileges to complete this installation for all users "
             "of the machine. Log on as an administrator and then retry this installation."),
           E("")}}},
        {"IDS_ERROR_116",
         {{T("تنظیمات امنیتی پرونده زیر اعمال نشد:"), A(1), T(kFaError), A(2),
           T("بررسی کنید که اجازه کافی برای تغییر مجوزهای امنیتی این پرونده دارید.")},
          {T("تعذر ضبط أمان الملف:"), A(1), T(kArError), A(2),
           T("تحقق من أن لديك الصلاحيات الكافية لتعديل أذونات الأمان لهذا الملف.")},
          {E("Could not set file security for file"), A(1), E("Error:"), A(2),
           E("Verify that you have sufficient privileges to modify the security permissions for "
             "this file.")}}},
        {"IDS_ERROR_120",
         {{T("در حال حذف نسخه‌های قدیمی‌تر این برنامه")},
          {T("جار إزالة الإصدارات الأقدم من هذا التطبيق")},
          {E("Removing older versions of this application")}}},
        {"IDS_ERROR_121",
         {{T("در حال آماده شدن برای حذف نسخه‌های قدیمی‌تر این برنامه")},
          {T("جار التحضير لإزالة الإصدارات الأقدم من هذا التطبيق")},
          {E("Preparing to remove older versions of this application")}}},
        {"IDS_ERROR_123",
         {{T("برنامه زیر نمی‌تواند یکی از محصولات مورد نیازش را نصب کند:"), A(1),
           T("با گروه پشتیبانی فنی خود تماس بگیرید."), T(kFaSystemError), A(2)},
          {T("لا يستطيع البرنامج التالي تثبيت أحد المنتجات التي يحتاجها:"), A(1),
           T("اتصل بمجموعة الدعم الفني لديك."), T(kArSystemError), A(2)},
          {A(1, "",
             "cannot install one of its required products. Contact your technical support "
             "group."),
           E(""), E("System Error:"), A(2)}}},
        {"IDS_ERROR_124",
         {{T("نسخه قدیمی‌تر برنامه زیر:"), A(1),
           T("حذف نمی‌شود. با گروه پشتیبانی فنی خود تماس بگیرید."), T(kFaSystemError), A(2)},
          {T("الإصدار الأقدم من:"), A(1), T("لا يمكن إزالته. اتصل بمجموعة الدعم الفني لديك."),
           T(kArSystemError), A(2)},
          {E("The older version of"), A(1),
           E("cannot be removed.  Contact your technical support group."), E("System Error:"),
           A(2)}}},
        {"IDS_ERROR_129",
         {{T("نصب توسط کاربران با سیاست‌های این رایانه غیرفعال شده است.")},
          {T("تم تعطيل عمليات التثبيت من قبل المستخدمين بموجب سياسة هذا الجهاز.")},
          {E("User installations are disabled via policy on the machine.")}}},
        {"IDS_ERROR_15", {{T(kFaOutOfMemory)}, {T(kArOutOfMemory)}, {E(kEnOutOfMemory)}}},
        {"IDS_ERROR_16",
         {{T("برنامه نصب دیگر پاسخ نمی‌دهد.")}, {T("برنامج التثبيت لم يعد يستجيب.")},
          {E("Installer is no longer responding.")}}},
        {"IDS_ERROR_17",
         {{T("برنامه نصب پیش از موعد پایان یافت.")}, {T("انتهى برنامج التثبيت قبل الأوان.")},
          {E("Installer terminated prematurely.")}}},
        {"IDS_ERROR_18",
         {{T("لطفا صبر کنید تا ویندوز برنامه زیر را پیکربندی کند:"), A(1),
           T("این کار ممکن است چند دقیقه طول بکشد.")},
          {T("يرجى الانتظار ريثما يقوم ويندوز بتهيئة:"), A(1), T("قد يستغرق ذلك بضع دقائق.")},
          {E("Please wait while Windows configures"), A(1)}}},
        {"IDS_ERROR_19",
         {{T("در حال گردآوری اطلاعات لازم...")}, {T("جار جمع المعلومات المطلوبة...")},
          {E("Gathering required information...")}}},
        {"IDS_ERROR_2", {{T("هشدار"), A(1)}, {T("تحذير"), A(1)}, {E("Warning"), A(1)}}},
        {"IDS_ERROR_20",
         {{T("نصب برنامه زیر:"), A(1), T("با موفقیت به پایان رسید.")},
          {T("إعداد البرنامج التالي:"), A(1), T("اكتمل بنجاح.")},
          {A(1, "", "Setup completed successfully.")}}},
        {"IDS_ERROR_21",
         {{T("نصب برنامه زیر:"), A(1), T("ناموفق بود.")},
          {T("فشل إعداد البرنامج التالي:"), A(1), T("")},
          {A(1, "", "Setup failed.")}}},
        {"IDS_ERROR_22",
         {{T(kFaReadError), A(1), T(kFaSystemError), A(2), T(kFaVerifyFile)},
          {T(kArReadError), A(1), T(kArSystemError), A(2), T(kArVerifyFile)},
          {E("Error reading from file:"), A(1), E("System error:"), A(2), E(kEnVerifyFile)}}},
        {"IDS_ERROR_23",
         {{T("پرونده زیر ساخته نمی‌شود:"), A(1),
           T("پوشه‌ای با این نام وجود دارد. نصب را لغو کنید و آن را در جای دیگری انجام دهید.")},
          {T("تعذر إنشاء الملف:"), A(1),
           T("يوجد مجلد بهذا الاسم. ألغ التثبيت وحاول التثبيت في موقع مختلف.")},
          {E("Cannot create the file"), A(1),
           E("A directory with this name already exists.  Cancel the installation and try "
             "installing to a different location.")}}},
        {"IDS_ERROR_24",
         {{T("لطفا دیسک زیر را در دیسک‌گردان بگذارید:"), A(1)},
          {T("يرجى إدخال القرص:"), A(1)},
          {E("Please insert the disk:"), A(1)}}},
        {"IDS_ERROR_26",
         {{T(kFaWriteError), A(1), T(kFaVerifyDir)},
          {T(kArWriteError), A(1), T(kArVerifyDir)},
          {E("Error writing to file"), A(1), E(kEnVerifyDir)}}},
        {"IDS_ERROR_27",
         {{T(kFaReadError), A(1), T(kFaVerifyFile)},
          {T(kArReadError), A(1), T(kArVerifyFile)},
          {E("Error reading from file"), A(1), E(kEnVerifyFile)}}},
        {"IDS_ERROR_28",
         {{T("برنامه دیگری دسترسی انحصاری به این پرونده دارد:"), A(1),
           T("لطفا همه برنامه‌های دیگر را ببندید و سپس دکمه تلاش دوباره را بزنید.")},
          {T("يستخدم تطبيق آخر هذا الملف بشكل حصري:"), A(1),
           T("يرجى إغلاق جميع التطبيقات الأخرى ثم النقر على إعادة المحاولة.")},
          {E("Another application has exclusive access to the file"), A(1),
           E("Please shut down all other applications, then click Retry.")}}},
        {"IDS_ERROR_29",
         {{T("فضای دیسک برای نصب پرونده کافی نیست."),
           T("مقداری از فضای دیسک را آزاد کنید و تلاش دوباره را بزنید، یا برای خروج لغو را بزنید.")},
          {T("لا توجد مساحة كافية على القرص لتثبيت الملف."),
           T("حرر بعض المساحة على القرص وانقر على إعادة المحاولة، أو انقر على إلغاء للخروج.")},
          {E("There is not enough disk space to install the file"),
           E("Free some disk space and click Retry, or click Cancel to exit.")}}},
        {"IDS_ERROR_30",
         {{T(kFaSourceMissing), A(1), T(kFaVerifyFile)},
          {T(kArSourceMissing), A(1), T(kArVerifyFile)},
          {E("Source file not found:"), A(1), E(kEnVerifyFile)}}},
        {"IDS_ERROR_31",
         {{T(kFaReadError), A(1), T(kFaSystemError), A(2), T(kFaVerifyFile)},
          {T(kArReadError), A(1), T(kArSystemError), A(2), T(kArVerifyFile)},
          {E("Error reading from file"), A(1), E("System error:"), A(2), E(kEnVerifyFile)}}},
        {"IDS_ERROR_32",
         {{T(kFaWriteError), A(1), T(kFaSystemError), A(2), T(kFaVerifyDir)},
          {T(kArWriteError), A(1), T(kArSystemError), A(2), T(kArVerifyDir)},
          {E("Error writing to file:"), A(1), E("System error:"), A(2), E(kEnVerifyDir)}}},
        {"IDS_ERROR_33",
         {{T(kFaSourceMissing), A(1), T(kFaVerifyFile)},
          {T(kArSourceMissing), A(1), T(kArVerifyFile)},
          {E("Source file not found:"), A(1), E(kEnVerifyFile)}}},
        {"IDS_ERROR_34",
         {{T("پوشه زیر ساخته نمی‌شود:"), A(1), T("پرونده‌ای با این نام وجود دارد."),
           T("لطفا نام پرونده را تغییر دهید یا آن را حذف کنید و تلاش دوباره را بزنید، یا برای "
             "خروج لغو را بزنید.")},
          {T("تعذر إنشاء المجلد:"), A(1), T(""),
           T("يوجد ملف بهذا الاسم. يرجى إعادة تسمية الملف أو إزالته ثم النقر على إعادة "
             "المحاولة، أو النقر على إلغاء للخروج.")},
          {E("Cannot create the directory"), A(1),
           E("A file with this name already exists.Please rename or remove the file and click "
             "Retry, or click Cancel to exit."),
           E("")}}},
        {"IDS_ERROR_35",
         {{A(1, "Volume: "), T("این درایو اکنون در دسترس نیست. لطفا درایو دیگری را برگزینید.")},
          {A(1), T("وحدة التخزين هذه غير متاحة حاليا. يرجى اختيار وحدة أخرى.")},
          {E("The volume"), A(1), E("is currently unavailable.  Please select another.")}}},
        {"IDS_ERROR_36",
         {{T("مسیر مشخص‌شده در دسترس نیست."), A(1)},
          {T("المسار المحدد غير متاح."), A(1)},
          {E("The specified path is unavailable."), A(1)}}},
        {"IDS_ERROR_37",
         {{T("نوشتن در پوشه مشخص‌شده ممکن نیست:"), A(1)},
          {T("تتعذر الكتابة في المجلد المحدد:"), A(1)},
          {E("Unable to write to the specified folder"), A(1)}}},
        {"IDS_ERROR_39",
         {{T("هنگام ساختن پوشه زیر خطایی رخ داد:"), A(1)},
          {T("حدث خطأ أثناء محاولة إنشاء المجلد:"), A(1)},
          {E("An error occurred while attempting to create the directory"), A(1)}}},
        {"IDS_ERROR_42",
         {{T("مسیر مشخص‌شده بیش از اندازه طولانی است:"), A(1)},
          {T("المسار المحدد طويل جدا:"), A(1)},
          {E("The specified path is too long"), A(1)}}},
        {"IDS_ERROR_43",
         {{T("برنامه نصب اجازه کافی برای تغییر این پرونده را ندارد:"), A(1)},
          {T("لا يملك برنامج التثبيت الصلاحيات الكافية لتعديل الملف:"), A(1)},
          {E("The Installer has insufficient privileges to modify the file"), A(1)}}},
        {"IDS_ERROR_45",
         {{T(kFaThePath), A(1), T("واژه‌هایی دارد که در نام پوشه‌ها مجاز نیستند.")},
          {T(kArThePath), A(1), T("يحتوي على كلمات غير صالحة في أسماء المجلدات.")},
          {E("The path"), A(1), E("contains words that are not valid in folders.")}}},
        {"IDS_ERROR_46",
         {{T(kFaThePath), A(1), T("نویسه نامعتبری دارد.")},
          {T(kArThePath), A(1), T("يحتوي على حرف غير صالح.")},
          {E("The path"), A(1), E("contains an invalid character.")}}},
        {"IDS_ERROR_47",
         {{A(1), T("نام کوتاه معتبری برای پرونده نیست.")},
          {A(1), T("ليس اسما قصيرا صالحا لملف.")},
          {A(1), E("is not a valid short file name.")}}},
        // The function's name stays in Latin letters in every language.
        {"IDS_ERROR_48",
         {{T("خطا در خواندن تنظیمات امنیتی پرونده:"), A(1), E("GetLastError:"), A(2)},
          {T("خطأ في قراءة أمان الملف:"), A(1), E("GetLastError:"), A(2)},
          {E("Error getting file security:"), A(1), E("GetLastError:"), A(2)}}},
        {"IDS_ERROR_49",
         {{T("درایو نامعتبر:"), A(1)},
          {T("محرك أقراص غير صالح:"), A(1)},
          {E("Invalid Drive:"), A(1)}}},
        {"IDS_ERROR_5", {{T("دیسک پر است.")}, {T("القرص ممتلئ.")}, {E("{{Disk full: }}")}}},
        KeyMessage("IDS_ERROR_50", "Could not create key", "کلید زیر ساخته نشد:",
                   "تعذر إنشاء المفتاح:"),
        KeyMessage("IDS_ERROR_51", "Could not open key:", "کلید زیر باز نشد:", "تعذر فتح المفتاح:"),
        ValueMessage("IDS_ERROR_52", "Could not delete value", "from key", "مقدار زیر حذف نشد:",
                     "از کلید:", "تعذر حذف القيمة:", "من المفتاح:"),
        KeyMessage("IDS_ERROR_53", "Could not delete key", "کلید زیر حذف نشد:",
                   "تعذر حذف المفتاح:"),
        ValueMessage("IDS_ERROR_54", "Could not read value", "from key", "مقدار زیر خوانده نشد:",
                     "از کلید:", "تعذرت قراءة القيمة:", "من المفتاح:"),
        ValueMessage("IDS_ERROR_55", "Could not write value", "to key", "مقدار زیر نوشته نشد:",
                     "در کلید:", "تعذرت كتابة القيمة:", "في المفتاح:"),
        NamesMessage("IDS_ERROR_56", "Could not get value names for key",
                     "نام مقدارهای کلید زیر خوانده نشد:", "تعذر الحصول على أسماء القيم للمفتاح:"),
        NamesMessage("IDS_ERROR_57", "Could not get sub key names for key",
                     "نام زیرکلیدهای کلید زیر خوانده نشد:",
                     "تعذر الحصول على أسماء المفاتيح الفرعية للمفتاح:"),
        NamesMessage("IDS_ERROR_58", "Could not read security information for key",
                     "اطلاعات امنیتی کلید زیر خوانده نشد:", "تعذرت قراءة معلومات الأمان للمفتاح:"),
        {"IDS_ERROR_59",
         {{T("فضای در دسترس رجیستری افزایش نیافت."), A(1, "", " KB"),
           T("این مقدار فضای آزاد رجیستری برای نصب این برنامه لازم است.")},
          {T("تعذرت زيادة المساحة المتاحة للسجل."), A(1, "", " KB"),
           T("هذه هي المساحة الحرة المطلوبة في السجل لتثبيت هذا التطبيق.")},
          {E("Could not increase the available registry space."),
           A(1, "",
             " KB of free registry space is required for the installation of this "
             "application.")}}},
        {"IDS_ERROR_60",
         {{T("نصب دیگری در جریان است. پیش از ادامه این نصب باید آن را کامل کنید.")},
          {T("هناك عملية تثبيت أخرى قيد التنفيذ. يجب إكمالها قبل متابعة هذه العملية.")},
          {E("Another installation is in progress. You must complete that installation before "
             "continuing this one.")}}},
        {"IDS_ERROR_64",
         {{T(kFaNoSpace), A(1, "Volume: "), T(kFaRequired), A(2, "", " KB"), T(kFaAvailable),
           A(3, "", " KB"), T("مقداری از فضای دیسک را آزاد کنید و دوباره تلاش کنید.")},
          {T(kArNoSpace), T("وحدة التخزين:"), A(1), T(kArRequired), A(2, "", " KB"),
           T(kArAvailable), A(3, "", " KB"), T("حرر بعض المساحة على القرص وأعد المحاولة.")},
          {E("Out of disk space -"), E("- Volume:"), A(1, "'", "'"), E("required space:"),
           A(2, "", " KB"), E("available space:"), A(3, "", " KB"),
           E("Free some disk space and retry.")}}},
        {"IDS_ERROR_65",
         {{T("آیا مطمئن هستید که می‌خواهید لغو کنید؟")}, {T("هل أنت متأكد أنك تريد الإلغاء؟")},
          {E("Are you sure you want to cancel?")}}},
        {"IDS_ERROR_68",
         {{T(kFaNoSpace), T("درایو:"), A(1), T(kFaRequired), A(2, "", " KB"), T(kFaAvailable),
           A(3, "", " KB"), T("اگر بازگشت تغییرات غیرفعال شود، فضای کافی در دسترس است."),
           T("برای خروج لغو، برای بررسی دوباره فضا تلاش دوباره، یا برای ادامه بدون بازگشت "
             "نادیده گرفتن را بزنید."),
           T("")},
          {T(kArNoSpace), T("وحدة التخزين:"), A(1), T(kArRequired), A(2, "", " KB"),
           T(kArAvailable), A(3, "", " KB"), T("إذا تم تعطيل التراجع فستتوفر مساحة كافية."),
           T("انقر على إلغاء للخروج، أو إعادة المحاولة لفحص المساحة مرة أخرى، أو تجاهل للمتابعة "
             "دون تراجع."),
           T("")},
          {E("Out of disk space"), A(1, "Volume: '", "'"), E(""), E("required space:"),
           A(2, "", " KB"), E("available space:"), A(3, "", " KB"),
           E("If rollback is disabled, enough space is available. Click Cancel to quit, Retry "
             "to check available disk space again, or Ignore to continue without rollback.")}}},
        {"IDS_ERROR_70",
         {{T("پیش از ادامه نصب باید این برنامه‌ها بسته شوند:"), A(1)},
          {T("يجب إغلاق التطبيقات التالية قبل متابعة التثبيت:"), A(1)},
          {E("The following applications should be closed before continuing the installation:"),
           A(1)}}},
        {"IDS_ERROR_73",
         {{T("برنامه نصب باید پیش از ادامه پیکربندی برنامه زیر، رایانه را دوباره راه‌اندازی کند:"),
           A(1), T("برای راه‌اندازی دوباره در همین حالا بله را بزنید."),
           T("اگر می‌خواهید بعدا این کار را بکنید، خیر را بزنید.")},
          {T("يجب على برنامج التثبيت إعادة تشغيل النظام قبل متابعة تهيئة:"), A(1),
           T("انقر على نعم لإعادة التشغيل الآن."),
           T("أو انقر على لا إذا كنت تنوي إعادة التشغيل لاحقا.")},
          {E("The installer must restart your system before configuration of"), A(1),
           E("can continue.  Click Yes to restart now or No if you plan to restart later.")}}},
        {"IDS_ERROR_74",
         {{T("برای اعمال تغییرات پیکربندی برنامه زیر:"), A(1),
           T("باید رایانه را دوباره راه‌اندازی کنید."),
           T("پیش از آن پرونده‌های باز خود را ذخیره کنید.")},
          {T("لكي تسري تغييرات التهيئة التي أجريت على:"), A(1), T(""),
           T("يجب إعادة تشغيل النظام.")},
          {E("You must restart your system for the configuration changes made to"), A(1),
           E("to take effect.")}}},
        {"IDS_ERROR_76",
         {{T("نصب پیشینی از این محصول در جریان است. برای ادامه باید تغییرات آن نصب را برگردانید."),
           T("آیا می‌خواهید آن تغییرات را برگردانید؟")},
          {T("هناك عملية تثبيت سابقة لهذا المنتج قيد التنفيذ. يجب التراجع عن التغييرات التي "
             "أجرتها للمتابعة."),
           T("هل تريد التراجع عن تلك التغييرات؟")},
          {E("A previous installation for this product is in progress. You must undo the "
             "changes made by that installation to continue."),
           E("Do you want to undo those changes?")}}},
        {"IDS_ERROR_77",
         {{T("هیچ منبع معتبری برای محصول زیر پیدا نشد:"), A(1),
           T("این برنامه نمی‌تواند ادامه دهد:"), E("Windows installer"),
           T("لطفا منبع نصب را بررسی کنید.")},
          {T("تعذر العثور على مصدر صالح للمنتج:"), A(1), T("لا يمكن متابعة عمل:"),
           E("Windows Installer"), T("يرجى التحقق من مصدر التثبيت.")},
          {E("No valid source could be found for product"), A(1),
           E("The Windows Installer cannot continue."), E(""), E("")}}},
        {"IDS_ERROR_78",
         {{T("عملیات نصب با موفقیت انجام شد.")}, {T("اكتملت عملية التثبيت بنجاح.")},
          {E("Installation operation completed successfully.")}}},
        {"IDS_ERROR_79",
         {{T("عملیات نصب ناموفق بود.")}, {T("فشلت عملية التثبيت.")},
          {E("Installation operation failed.")}}},
        {"IDS_ERROR_84",
         {{T(kFaThePath), A(1), T("معتبر نیست. لطفا مسیر معتبری وارد کنید.")},
          {T(kArThePath), A(1), T("غير صالح. يرجى تحديد مسار صالح.")},
          {E("The path"), A(1), E("is not valid.  Please specify a valid path.")}}},
        {"IDS_ERROR_85", {{T(kFaOutOfMemory)}, {T(kArOutOfMemory)}, {E(kEnOutOfMemory)}}},
        {"IDS_ERROR_86",
         {{T(kFaNoDisk), A(1), T(kFaInsertRetry),
           T("یا برای بازگشت به درایو پیشین لغو را بزنید.")},
          {T(kArNoDisk), A(1), T(""),
           T("يرجى إدخال قرص والنقر على إعادة المحاولة، أو النقر على إلغاء للعودة إلى وحدة "
             "التخزين المحددة سابقا.")},
          {E("There is no disk in drive"), A(1),
           E("Please insert one and click Retry, or click Cancel to go back to the previously "
             "selected volume.")}}},
        {"IDS_ERROR_87",
         {{T(kFaNoDisk), A(1), T(kFaInsertRetry),
           T("یا برای بازگشت به پنجره جستجو و برگزیدن درایو دیگر لغو را بزنید.")},
          {T(kArNoDisk), A(1), T(""),
           T("يرجى إدخال قرص والنقر على إعادة المحاولة، أو النقر على إلغاء للعودة إلى نافذة "
             "الاستعراض واختيار وحدة أخرى.")},
          {E("There is no disk in drive"), A(1),
           E("Please insert one and click Retry, or click Cancel to return to the browse dialog "
             "and select a different .")}}},
        {"IDS_ERROR_88",
         {{T("پوشه زیر:"), A(1), T("وجود ندارد. لطفا مسیر پوشه موجودی را وارد کنید.")},
          {T("المجلد:"), A(1), T("غير موجود. يرجى إدخال مسار مجلد موجود.")},
          {E("The folder"), A(1), E("does not exist.  Please enter a path to an existing folder.")}}},
        {"IDS_ERROR_9",
         {{T("نوع پیام:"), A(1), T("آرگومان:"), A(2)},
          {T("نوع الرسالة:"), A(1), T("الوسيط:"), A(2)},
          {E("Message type:"), A(1), E("Argument:"), A(2)}}},
        {"IDS_ERROR_99",
         {{T("میان‌بر زیر ساخته نشد:"), A(1),
           T("بررسی کنید که پوشه مقصد وجود دارد و به آن دسترسی دارید.")},
          {T("تعذر إنشاء الاختصار:"), A(1), T("تحقق من وجود المجلد الوجهة ومن إمكانية الوصول إليه.")},
          {E("Could not create shortcut"), A(1),
           E("Verify that the destination folder exists and that you can access it.")}}},
        {"IDS_CANCEL",
         {{T("آیا مطمئن هستید که می‌خواهید نصب را لغو کنید؟")},
          {T("هل أنت متأكد أنك تريد إلغاء التثبيت؟")},
          {E("Are you sure you want to cancel installation?")}}},
        {"IDS_RebootMsg",
         {{T("پیش از به‌کارگیری برنامه باید رایانه را دوباره راه‌اندازی کنید."),
           T("آیا می‌خواهید همین حالا رایانه را دوباره راه‌اندازی کنید؟")},
          {T("يجب إعادة تشغيل الحاسوب قبل استخدام البرنامج."),
           T("هل تريد إعادة تشغيل الحاسوب الآن؟")},
          {E("Before you can use the program, you must restart your computer."),
           E("Do you want to restart your computer now?")}}},
        {"IDS_CHECK_SETUP_SOURCE",
         {{T("لطفا لوح فشرده زلک الپیرود را در دیسک‌گردان بگذارید.")},
          {T("يرجى إدخال القرص المدمج زلك البيرود في محرك الأقراص.")},
          {E("Please insert the cd labeled 'Zelk Al-Pirod' in drive.")}}},
    };
}

} // namespace

// Gives read-only access to the message list in the order in which BuildMessages writes it. To add
// a message, add an entry there with lines for all three languages; nothing else in this code has
// to be registered.
const std::vector<MessageText>& EngineMessages()
{
    // A function-local static is built when control first reaches it, so the cost is paid once and
    // only if the messages are asked for. Since C++11 the language also makes threads that arrive
    // together wait for that one construction.
    static const std::vector<MessageText> messages = BuildMessages();
    // The reference stays good until the static is destroyed at program exit, so callers may keep
    // it, or pointers to its entries, without copying. The vector is const and never grows, so its
    // elements do not move.
    return messages;
}

} // namespace setupdata
