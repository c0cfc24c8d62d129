// BtEnvVars: copies of process environment values, required variables, setting and removing them.
#pragma once

/// The value of the variable as a new malloc'ed text that the caller frees; null when the
/// variable is not defined or name is null. A variable defined as "" gives an empty copy.
char* BtGetEnvCopy(const char* name);

/// As BtGetEnvCopy, except that an undefined variable ends the process: "Environment variable
/// '<name>' not defined.\n" goes to the standard error stream and the exit status is 1.
char* BtGetEnvCopyOrExit(const char* name);

/// 1 when the variable is defined (also as ""), else 0.
int BtEnvDefined(const char* name);

/// Defines the process variable, replacing an earlier value; 0 on success, -1 on failure
/// (also for a null name or value, or a name that is empty or holds "=").
int BtSetEnv(const char* name, const char* value);

/// Removes the process variable (removing an undefined one succeeds); 0 on success, -1 on
/// failure (also for a null name).
int BtUnsetEnv(const char* name);
