// The commands that touch whole pictures: open, save (and bitmap export),
// new picture, closing the main window, and printing.
#pragma once

#include <string>

#include "model/editor_state.h"
#include "model/env.h"

void OpenCommand(EditorState& st, Env& env);        // SpeedButton4Click
void SaveCommand(EditorState& st, Env& env);        // SpeedButton5Click (with the bitmap branch)
void NewPictureCommand(EditorState& st, Env& env);  // SpeedButton10Click
bool CloseQuery(EditorState& st, Env& env);         // FormCloseQuery: may the window close
void PrintCommand(EditorState& st, Env& env);       // SpeedButton7Click

inline constexpr const char* InvalidPictureText = "Datoteka ne vsebuje veljavne slike.";

// The name after the last "/", as the caption and the save dialog show it.
std::string NameWithoutPath(const std::string& path);

// The unsaved-changes guard on its own, for commands beyond this file
// (import): true when the command may go on.
bool PassUnsavedGuard(EditorState& st, Env& env, const std::string& goOnCaption);
