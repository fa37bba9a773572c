// The commands that touch whole pictures: open, save (and bitmap export),
// new picture, closing the main window, and printing.
#pragma once

#include <string>

#include "model/editor_state.h"
#include "model/env.h"

void OpenCommand(EditorState& st, Env& env);        // SpeedButton4Click
// Opens `path` as the open command does after its dialog: the guard with
// "&Odpri" first (a dropped file, "&Zadnje slike").
void OpenFileGuarded(EditorState& st, Env& env, const std::string& path);
void SaveCommand(EditorState& st, Env& env);        // SpeedButton5Click (with the bitmap branch)
// Ctrl+S: writes the picture straight to `pictureFile` (the picture last
// opened or saved); without one, the save command with its dialog.
void QuickSaveCommand(EditorState& st, Env& env, const std::string& pictureFile);
void NewPictureCommand(EditorState& st, Env& env);  // SpeedButton10Click
bool CloseQuery(EditorState& st, Env& env);         // FormCloseQuery: may the window close
void PrintCommand(EditorState& st, Env& env);       // SpeedButton7Click

inline constexpr const char* InvalidPictureText = "Datoteka ne vsebuje veljavne slike.";

// The name after the last "/", as the caption and the save dialog show it.
std::string NameWithoutPath(const std::string& path);
