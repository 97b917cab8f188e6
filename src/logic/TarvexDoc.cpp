/*
 * Forwards the PcFileHooks calls to the tree it owns, which is bound as the document tree for this
 * object's whole lifetime.
 */
#include "logic/TarvexDoc.h"

#include "model/DeviceImage.h"
#include "model/ImageDefaults.h"

CTarvexDoc::CTarvexDoc() { m_tree.BindAsDocumentTree(); }

CTarvexDoc::~CTarvexDoc() { m_tree.UnbindDocumentTree(); }

void CTarvexDoc::PushAll() { m_tree.PushAll(); }

void CTarvexDoc::StoreCrossovers() { m_tree.StoreCrossovers(); }

void CTarvexDoc::SanitizeCrossovers() { ::SanitizeCrossovers(); }

void CTarvexDoc::LoadTreeFromImage() { m_tree.LoadFromImage(g_WorkingPreset, 0); }
