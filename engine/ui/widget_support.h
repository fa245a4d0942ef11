// What the clickable widgets share: taking their textures from the resource
// repository and giving them back (a widget that is not restored shows the
// renderer's default texture, which holds no reference), and calling their
// callbacks.
#pragma once

#include <string>

class ZCCallback;
struct ZS_TEXTURE;
struct ZS_TRANSFORM;

namespace ZEK
{
class ZC_GUI_OBJECT;
class ZC_QUAD;

// The renderer's default texture; null before there is a renderer.
ZS_TEXTURE* guiDefaultTexture ();
// The named texture with one reference; the default texture when the
// repository does not know it (or there is no repository).
ZS_TEXTURE* acquireGuiTexture (const std::string& name);
// When the quad holds the default texture: the named one is acquired and put
// on it. A quad that holds its texture keeps it (no second reference).
void restoreGuiTexture (ZC_QUAD* quad, const std::string& name);
// Gives the quad's texture back and puts the default texture on it; a quad
// on the default texture (or none) is left alone.
void releaseGuiTexture (ZC_QUAD* quad);

// A sheet of five equal columns, one per state: a quad on transform (not
// owned) of one column's size, centred on its position (hot spot 4), showing
// column; the texture acquired by name. Null when there is no texture at all
// (no renderer).
ZC_QUAD* createColumnQuad (const std::string& name, ZS_TRANSFORM* transform, int column);
// Shows one column of such a sheet; nothing without a quad.
void showColumn (ZC_QUAD* quad, int column);

// The callback, when set, with the widget as its argument.
void callGuiCallback (ZCCallback* callback, ZC_GUI_OBJECT* widget);

// Where the live input object's pointer is now; (0, 0) without one. Key
// handlers ask it rather than a stored position, which a mouse-move pass
// that stopped at an earlier widget leaves behind.
void guiPointer (float& x, float& y);
}
