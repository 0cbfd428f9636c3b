// skin.h - the installer's skin bitmaps: the main skin and the message-box skin of each language
// and the two backdrop strips, drawn in one theme.
#pragma once

#include "canvas.h"

#include <memory>
#include <string>

namespace setupdata {

const int kMainSkinWidth = 821, kMainSkinHeight = 3289;
const int kMsgSkinWidth = 420, kMsgSkinHeight = 385;
const int kSideStripsWidth = 224, kSideStripsHeight = 768;
const int kEdgeStripsWidth = 801, kEdgeStripsHeight = 168;

// File numbers by language (0, 1, 2).
int MainSkinFileNumber(int nLang);
int MessageSkinFileNumber(int nLang);
const int kSideStripsFile = 320, kEdgeStripsFile = 321;

std::unique_ptr<Canvas> DrawMainSkin(int nLang);
std::unique_ptr<Canvas> DrawMessageSkin(int nLang);
std::unique_ptr<Canvas> DrawSideStrips();
std::unique_ptr<Canvas> DrawEdgeStrips();
// The program's icon: the emblem on the stage's green, 32x32.
std::unique_ptr<Canvas> DrawIcon();

// How the wizard looks on a 1024x768 screen: the backdrop strips around the frame and, in the
// frame, the page with its buttons (for looking at, not shipped).
// The message box as it shows a question, on the backdrop (for looking at).
std::unique_ptr<Canvas> DrawMessagePreview(const Canvas& box, int nLang, const char* pszUtf8);

std::unique_ptr<Canvas> DrawPreview(const Canvas& main, const Canvas& side, const Canvas& edge,
                                    int nPage, int nLang);

} // namespace setupdata
