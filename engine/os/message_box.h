// Modal OK message boxes through one replaceable sink.
#pragma once

namespace os
{
using MessageSink = void (*)(const char* caption, const char* text, bool hasParent);

// Replaces the sink; null restores the default.
void setMessageSink (MessageSink sink);

// Hands the message to the sink. The default writes "caption: text" and a line
// feed to stderr and, under a desktop display (x11 or wayland), also shows a
// box; the box belongs to the window only when hasParent and on the main
// thread. Null texts count as empty.
void showMessage (const char* caption, const char* text, bool hasParent);
}
