// The command line without a window.
#pragma once
