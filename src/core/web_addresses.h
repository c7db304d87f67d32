// The web addresses the menus and pages open through `www`: the project's own documents
// on its web site (kProductWebSite) and the public Lua reference pages.
#pragma once

#include "core/system_info.h"

// Manuals and papers.
constexpr const char* kWebIntroduction = "https://plexorum.org/doc/introduction.html";
constexpr const char* kWebManualPdf = "https://plexorum.org/doc/manual.pdf";
constexpr const char* kWebDemoGuide = "https://plexorum.org/doc/demos.html";
constexpr const char* kWebManualHtml = "https://plexorum.org/doc/manual.html";
constexpr const char* kWebNewCommands = "https://plexorum.org/doc/new-commands.html";
constexpr const char* kWebHomflyPaper = "https://plexorum.org/doc/homfly-knot-types.pdf";
// The Quorvix documents.
constexpr const char* kWebTanglePrimer = "https://plexorum.org/doc/tangle-primer.pdf";
constexpr const char* kWebQuorvixXManual = "https://plexorum.org/doc/quorvix-x-manual.pdf";
constexpr const char* kWebQuorvixXExamples = "https://plexorum.org/doc/quorvix-x-examples.pdf";
constexpr const char* kWebQuorvixRManual = "https://plexorum.org/doc/quorvix-r-manual.pdf";
constexpr const char* kWebQuorvixRExamples = "https://plexorum.org/doc/quorvix-r-examples.pdf";
// The web site's pages.
constexpr const char* kWebDownloads = "https://plexorum.org/download.html";
constexpr const char* kWebPostScriptExamples = "https://plexorum.org/postscript.html";
constexpr const char* kWebKnottingTools = "https://plexorum.org/tools.html";
constexpr const char* kWebThesis = "https://plexorum.org/thesis.html";
// The videos.
constexpr const char* kWebVideoProjectFolder = "https://plexorum.org/tut/project-folder";
constexpr const char* kWebVideoWindowLayout = "https://plexorum.org/tut/window-layout";
// Lua.
constexpr const char* kWebLuaEncyclopedia = "https://en.wikipedia.org/wiki/Lua_(programming_language)";
constexpr const char* kWebLuaHome = "https://www.lua.org";
constexpr const char* kWebLuaDocumentation = "https://www.lua.org/docs.html";
constexpr const char* kWebLuaManual = "https://www.lua.org/manual/5.4/";
constexpr const char* kWebLuaTutorial = "https://www.lua.org/pil/contents.html";
