#pragma once

// Fills the report editor's edit-rule hooks with this folder's engine.
void InstallEditRuleValidation();
