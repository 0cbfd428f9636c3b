// licence.cpp - the end-user licence of Zelk Al-Pirod in the installer's three languages, one
// entry per paragraph.
#include "texts.h"

namespace setupdata {

namespace {

// Keeps the end-user licence as one list of paragraphs per language and gives out a list by
// language number. The lists run in parallel: entry 0 is the title, entry 1 the introduction, then
// each clause heading and each clause paragraph has an entry of its own, up to the closing
// statement at entry 34. Entry 10, for instance, is the heading of clause 4 in all three. Nothing
// here checks that they match, so a paragraph added, dropped or moved in one list has to be
// changed in the other two as well. The lists are constant and are filled during program start-up.
const std::vector<const char*> kPersian = {
    "توافق‌نامه کاربری نرم‌افزار زلک الپیرود",
    "لطفا این توافق‌نامه را پیش از نصب نرم‌افزار با دقت بخوانید. با نصب، رونوشت‌برداری یا به‌کارگیری "
    "نرم‌افزار، شما می‌پذیرید که به همه بندهای آن پایبند باشید. اگر با این بندها موافق نیستید، "
    "نرم‌افزار را نصب نکنید.",
    "1. تعریف‌ها",
    "در این توافق‌نامه، نرم‌افزار یعنی برنامه زلک الپیرود، پرونده‌های داده، قلم‌ها، راهنما و هر "
    "به‌روزرسانی که سازنده همراه آن فراهم می‌کند. سازنده یعنی پدیدآورنده و دارنده حقوق نرم‌افزار، "
    "و شما یعنی کسی که نرم‌افزار را نصب یا به کار می‌گیرد.",
    "2. اعطای پروانه",
    "سازنده به شما پروانه‌ای غیرانحصاری و غیرقابل‌انتقال می‌دهد تا یک رونوشت از نرم‌افزار را روی یک "
    "رایانه نصب کنید و برای کارهای شخصی، آموزشی یا پژوهشی خود به کار بگیرید.",
    "شما می‌توانید یک رونوشت پشتیبان از لوح فشرده نرم‌افزار نگه دارید، به شرط آنکه همه نشانه‌های "
    "مالکیت و حق نشر را در آن حفظ کنید.",
    "3. مالکیت",
    "نرم‌افزار فروخته نمی‌شود، بلکه پروانه به‌کارگیری آن به شما داده می‌شود. همه حقوق مالکیت معنوی "
    "نرم‌افزار، از جمله حق نشر متن‌ها، قلم‌ها، تصویرها و داده‌ها، از آن سازنده است.",
    "هر حقی که در این توافق‌نامه به روشنی به شما داده نشده، برای سازنده محفوظ است.",
    "4. محدودیت‌ها",
    "شما نمی‌توانید نرم‌افزار را اجاره دهید، بفروشید، وام دهید یا در اختیار دیگران بگذارید.",
    "شما نمی‌توانید نرم‌افزار را مهندسی معکوس کنید، آن را از حالت ترجمه‌شده درآورید یا ساختار آن را "
    "بازگشایی کنید، مگر تا اندازه‌ای که قانون به روشنی اجازه می‌دهد.",
    "شما نمی‌توانید نشانه‌های حق نشر، نام‌های تجاری یا برچسب‌های نرم‌افزار را پاک یا دگرگون کنید.",
    "شما نمی‌توانید بخش‌هایی از نرم‌افزار، مانند قلم‌ها یا پرونده‌های داده، را جدا از آن پخش کنید.",
    "5. پژوهش‌های شخصی",
    "داده‌هایی که شما با نرم‌افزار می‌سازید، مانند پژوهش‌ها و یادداشت‌های شخصی، از آن شماست. "
    "سازنده هیچ حقی بر این داده‌ها ندارد و آن‌ها را گردآوری نمی‌کند.",
    "نگهداری رونوشت پشتیبان از پژوهش‌های شخصی بر عهده شماست. پیشنهاد می‌شود پیش از هر به‌روزرسانی "
    "از آن‌ها پشتیبان بگیرید.",
    "6. به‌روزرسانی‌ها",
    "سازنده ممکن است به‌روزرسانی یا نسخه‌های تازه‌ای از نرم‌افزار فراهم کند. هر به‌روزرسانی بخشی از "
    "نرم‌افزار است و زیر همین توافق‌نامه قرار می‌گیرد، مگر آنکه توافق‌نامه جداگانه‌ای همراه آن باشد.",
    "7. پشتیبانی",
    "سازنده می‌تواند از راه تارنمای خود پشتیبانی فنی فراهم کند، اما ملزم به فراهم کردن آن نیست.",
    "8. ضمانت محدود",
    "سازنده ضمانت می‌کند که لوح فشرده نرم‌افزار تا نود روز از تاریخ خرید، در به‌کارگیری عادی، از "
    "نظر ساخت بی‌عیب باشد. تنها جبران در این زمینه، جایگزینی لوح فشرده معیوب است.",
    "جز آنچه در بالا آمده، نرم‌افزار همان‌گونه که هست فراهم می‌شود و سازنده هیچ ضمانت دیگری، چه "
    "آشکار و چه ضمنی، درباره مناسب بودن آن برای کاری ویژه نمی‌دهد.",
    "9. محدودیت مسئولیت",
    "سازنده در هیچ حالتی مسئول زیان‌های ویژه، اتفاقی یا غیرمستقیم، از جمله از دست رفتن داده‌ها یا "
    "سود، که از به‌کارگیری یا ناتوانی در به‌کارگیری نرم‌افزار پدید آید، نیست.",
    "در هر حال، مسئولیت سازنده از بهایی که شما برای نرم‌افزار پرداخته‌اید بیشتر نخواهد بود.",
    "10. پایان پروانه",
    "اگر شما به هر یک از بندهای این توافق‌نامه پایبند نباشید، این پروانه بی‌درنگ و بدون آگهی پایان "
    "می‌یابد. در این حالت باید همه رونوشت‌های نرم‌افزار را از میان ببرید.",
    "11. قانون حاکم",
    "این توافق‌نامه تابع قانون کشوری است که نرم‌افزار در آن خریداری شده است. اگر بخشی از آن "
    "بی‌اعتبار شناخته شود، بخش‌های دیگر همچنان معتبر می‌مانند.",
    "12. همه توافق",
    "این توافق‌نامه همه توافق میان شما و سازنده درباره نرم‌افزار است و جایگزین هر گفت‌وگو یا "
    "پیشنهاد پیشین، نوشتاری یا گفتاری، می‌شود.",
    "با برگزیدن گزینه پذیرش در زیر، شما تأیید می‌کنید که این توافق‌نامه را خوانده‌اید، آن را "
    "فهمیده‌اید و به بندهای آن پایبند خواهید بود.",
};

// A comma ends a paragraph, while a line break inside one does not: neighbouring literals without
// a comma are joined by the compiler. A forgotten comma therefore compiles without error and
// merges two paragraphs, shifting every later entry down by one. Joining adds no space either, so
// each piece that continues on the next line ends with its own blank; without it the last word of
// one piece and the first of the next would run together. The Persian list follows the same rules
// and also contains invisible zero-width non-joiners inside words, which an editor or a retyped
// line can easily lose.
const std::vector<const char*> kArabic = {
    "اتفاقية ترخيص المستخدم لبرنامج زلك البيرود",
    "يرجى قراءة هذه الاتفاقية بعناية قبل تثبيت البرنامج. بتثبيت البرنامج أو نسخه أو استخدامه "
    "فإنك توافق على الالتزام بجميع بنودها. إذا كنت لا توافق على هذه البنود فلا تقم بتثبيت البرنامج.",
    "1. التعريفات",
    "في هذه الاتفاقية يقصد بالبرنامج برنامج زلك البيرود وملفات البيانات والخطوط والتعليمات وأي "
    "تحديثات يوفرها المنتج معه. ويقصد بالمنتج مؤلف البرنامج وصاحب حقوقه، ويقصد بك كل من يثبت "
    "البرنامج أو يستخدمه.",
    "2. منح الترخيص",
    "يمنحك المنتج ترخيصا غير حصري وغير قابل للتحويل لتثبيت نسخة واحدة من البرنامج على حاسوب "
    "واحد واستخدامها لأغراضك الشخصية أو التعليمية أو البحثية.",
    "يجوز لك الاحتفاظ بنسخة احتياطية واحدة من القرص المدمج للبرنامج، بشرط أن تحافظ فيها على جميع "
    "إشعارات الملكية وحقوق النشر.",
    "3. الملكية",
    "البرنامج لا يباع وإنما يرخص لك استخدامه. وجميع حقوق الملكية الفكرية للبرنامج، بما فيها حقوق "
    "نشر النصوص والخطوط والصور والبيانات، مملوكة للمنتج.",
    "كل حق لم يمنح لك صراحة في هذه الاتفاقية محفوظ للمنتج.",
    "4. القيود",
    "لا يجوز لك تأجير البرنامج أو بيعه أو إعارته أو وضعه في متناول الآخرين.",
    "لا يجوز لك إجراء هندسة عكسية للبرنامج أو فك ترجمته أو تفكيكه، إلا بالقدر الذي يسمح به "
    "القانون صراحة.",
    "لا يجوز لك إزالة إشعارات حقوق النشر أو العلامات التجارية أو ملصقات البرنامج أو تغييرها.",
    "لا يجوز لك توزيع أجزاء من البرنامج، كالخطوط أو ملفات البيانات، منفصلة عنه.",
    "5. الأبحاث الشخصية",
    "البيانات التي تنشئها بالبرنامج، كالأبحاث والملاحظات الشخصية، ملك لك. ولا يملك المنتج أي حق "
    "فيها ولا يقوم بجمعها.",
    "تقع عليك مسؤولية الاحتفاظ بنسخ احتياطية من أبحاثك الشخصية. وننصحك بعمل نسخة احتياطية منها "
    "قبل كل تحديث.",
    "6. التحديثات",
    "قد يوفر المنتج تحديثات أو إصدارات جديدة من البرنامج. وكل تحديث جزء من البرنامج ويخضع لهذه "
    "الاتفاقية، ما لم ترافقه اتفاقية مستقلة.",
    "7. الدعم",
    "يجوز للمنتج أن يقدم الدعم الفني عبر موقعه على الشبكة، لكنه غير ملزم بتقديمه.",
    "8. الضمان المحدود",
    "يضمن المنتج أن يكون القرص المدمج للبرنامج خاليا من عيوب الصنع عند الاستخدام العادي لمدة تسعين "
    "يوما من تاريخ الشراء. والتعويض الوحيد في هذا الشأن هو استبدال القرص المعيب.",
    "باستثناء ما سبق، يقدم البرنامج على حالته، ولا يقدم المنتج أي ضمان آخر، صريحا كان أو ضمنيا، "
    "بشأن ملاءمته لغرض معين.",
    "9. حدود المسؤولية",
    "لا يكون المنتج مسؤولا بأي حال عن الأضرار الخاصة أو العرضية أو غير المباشرة، بما فيها فقدان "
    "البيانات أو الأرباح، الناشئة عن استخدام البرنامج أو تعذر استخدامه.",
    "وفي جميع الأحوال لا تتجاوز مسؤولية المنتج الثمن الذي دفعته مقابل البرنامج.",
    "10. إنهاء الترخيص",
    "إذا أخللت بأي بند من بنود هذه الاتفاقية انتهى هذا الترخيص فورا ودون إشعار. وعليك عندئذ إتلاف "
    "جميع نسخ البرنامج.",
    "11. القانون الواجب التطبيق",
    "تخضع هذه الاتفاقية لقانون البلد الذي اشتري فيه البرنامج. وإذا اعتبر أي جزء منها باطلا تبقى "
    "الأجزاء الأخرى سارية.",
    "12. الاتفاق الكامل",
    "تمثل هذه الاتفاقية الاتفاق الكامل بينك وبين المنتج بشأن البرنامج، وتحل محل أي مراسلات أو "
    "عروض سابقة، مكتوبة كانت أو شفهية.",
    "باختيارك خيار القبول أدناه فإنك تؤكد أنك قرأت هذه الاتفاقية وفهمتها وأنك ستلتزم ببنودها.",
};

// Clause numbers are typed into the headings and not computed, so a new clause 5 means renumbering
// the old 5 to 12 here and in the Persian and Arabic lists. Terms such as the ninety days of
// clause 8 are likewise spelled out in each language. The last paragraph speaks of the acceptance
// option below, which relies on the licence page in skin.cpp drawing the accept and refuse rows
// beneath the text field; if they move, this wording must change in all three lists. Quotation
// marks inside the text are escaped, since a bare one would end the literal.
const std::vector<const char*> kEnglishText = {
    "ZELK AL-PIROD END-USER LICENCE AGREEMENT",
    "Please read this agreement carefully before you install the software. By installing, copying "
    "or using the software you agree to be bound by all of its terms. If you do not agree to "
    "these terms, do not install the software.",
    "1. Definitions",
    "In this agreement, \"the software\" means the Zelk Al-Pirod program, its data files, fonts, "
    "help and any updates the maker supplies with it. \"The maker\" means the author and owner "
    "of the rights in the software, and \"you\" means whoever installs or uses it.",
    "2. Grant of licence",
    "The maker grants you a non-exclusive, non-transferable licence to install one copy of the "
    "software on one computer and to use it for your own personal, educational or research work.",
    "You may keep one backup copy of the software's compact disc, provided that every notice of "
    "ownership and copyright is kept on it.",
    "3. Ownership",
    "The software is licensed, not sold. All intellectual property rights in the software, "
    "including the copyright in its texts, fonts, pictures and data, belong to the maker.",
    "Every right that this agreement does not expressly grant to you is reserved by the maker.",
    "4. Restrictions",
    "You may not rent, sell, lend or otherwise make the software available to others.",
    "You may not reverse engineer, decompile or disassemble the software, except to the extent "
    "that the law expressly permits it.",
    "You may not remove or alter the copyright notices, trade names or labels of the software.",
    "You may not distribute parts of the software, such as its fonts or data files, separately "
    "from it.",
    "5. Personal research",
    "The data you create with the software, such as your researches and personal notes, belong "
    "to you. The maker has no rights in them and does not collect them.",
    "Keeping backup copies of your personal researches is your responsibility. Make a backup "
    "before every update.",
    "6. Updates",
    "The maker may supply updates or new versions of the software. Every update is part of the "
    "software and falls under this agreement, unless it comes with an agreement of its own.",
    "7. Support",
    "The maker may offer technical support through its web site, but is not obliged to do so.",
    "8. Limited warranty",
    "The maker warrants that the software's compact disc is free from defects in manufacture "
    "under normal use for ninety (90) days from the date of purchase. Your only remedy under this "
    "warranty is the replacement of a defective disc.",
    "Except as stated above, the software is supplied \"as is\", and the maker gives no other "
    "warranty, express or implied, as to its fitness for any particular purpose.",
    "9. Limitation of liability",
    "In no event shall the maker be liable for any special, incidental or indirect damages, "
    "including loss of data or profits, arising out of the use of or the inability to use the "
    "software.",
    "In any case the maker's liability shall not exceed the price you paid for the software.",
    "10. Termination",
    "If you fail to comply with any term of this agreement, this licence ends at once and without "
    "notice. You must then destroy every copy of the software.",
    "11. Governing law",
    "This agreement is governed by the law of the country in which the software was bought. If "
    "any part of it is held invalid, the other parts remain in force.",
    "12. Entire agreement",
    "This agreement is the entire agreement between you and the maker about the software and "
    "replaces any earlier communication or proposal, written or oral.",
    "By choosing the acceptance option below you confirm that you have read this agreement, "
    "understood it and will be bound by its terms.",
};

} // namespace

// Gives the caller a reference to the list itself, so no paragraph is copied and the caller owns
// nothing and must not free the pointers, which lead to string literals. The reference stays good
// until the lists are destroyed at program exit. The lists are built during start-up, and the
// order of that work between source files is not fixed, so a global object in another file must
// not call this from its constructor: it could meet a vector that has not been built yet. From
// main onwards the call has no such restriction and returns the same object each time for a given
// number.
const std::vector<const char*>& LicenceParagraphs(int nLang)
{
    // 0 selects Persian and 1 Arabic; every other number, such as 2, but also -1 or 7, ends at
    // English, so a bad number raises no error. The skin code divides the range differently: it
    // tests for 2 and treats anything else as right-to-left, so the two agree only for 0, 1 and 2,
    // and a fourth language needs changes in both places. All three operands are constant vectors
    // of the same type, which makes the expression name one of the existing objects. An operand of
    // another type could make it a temporary copy, and the returned reference would dangle.
    return nLang == 0 ? kPersian : nLang == 1 ? kArabic : kEnglishText;
}

} // namespace setupdata
