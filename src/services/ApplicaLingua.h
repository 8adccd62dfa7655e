#pragma once
// Translates a window from its section of the current language file.
namespace zv {

class Form;

// Title, tag, and every control's caption, tooltip and tag, in the window's
// control order; keys are "<window>.Caption", "<control>.Caption" or
// "<control>(<index>).Caption" (likewise ToolTipText and Tag). A control whose
// key is missing keeps its text; the window's title is emptied when its key
// is missing. With no language, or no language file, nothing changes.
// Pending window events are handled after each control.
void ApplicaLingua(Form& frm);

} // namespace zv
