#pragma once

class TForm;

// Whether the form's window takes the user's input: it is enabled, and no other form shown
// modally shuts it out.
bool FormWindowEnabled(const TForm& Form);
