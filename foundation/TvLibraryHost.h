/* What the program lends a library it loads by name: its databases, unique
   keys and windows, as plain C functions. A shared library that linked the
   program's static engine would bring a second engine into the process, blind
   to the program's connections, sessions and record locks; through this
   table the library works on the program's own.

   After loading a library the program calls its export "TvAttachHost" once,
   when it has one, with the table, which lives as long as the program. A
   library checks version and size before it keeps the table.

   Texts are UTF-8. Statements are the system's SQL with :Name parameters,
   run on the database that a program name ("MNI", "MBI") selects in the
   site's configuration. Every function runs on the program's user-interface
   thread. */
#ifndef TERVALA_TV_LIBRARY_HOST_H
#define TERVALA_TV_LIBRARY_HOST_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TV_HOST_VERSION 6

/* The kinds of a parameter's value. */
enum TvValueKind { TV_NULL, TV_TEXT, TV_INTEGER, TV_FLOAT, TV_BOOLEAN, TV_DATETIME };

/* A named parameter: text in text; an integer, a float, a Boolean (0 or 1)
   or a date-time (days since 30 December 1899, the time of day as the
   fraction) in number. */
typedef struct TvParam {
    const char* name; /* without ':' */
    int kind;         /* a TvValueKind */
    const char* text;
    double number;
} TvParam;

/* The rows of a result, the program's until freed. */
typedef struct TvRows TvRows;

typedef struct TvLibraryHost {
    uint32_t version; /* TV_HOST_VERSION */
    uint32_t size;    /* sizeof(TvLibraryHost) */

    /* Runs a statement; its last result set, or NULL on failure. */
    TvRows* (*query)(const char* program, const char* sql, const TvParam* params, int count);
    /* Runs a statement; the rows it changed, or -1 on failure. */
    int64_t (*execute)(const char* program, const char* sql, const TvParam* params, int count);
    /* Runs work in one transaction on the program's database: committed when
       work answers 1, rolled back whole when it answers anything else or a
       statement fails. 1 when committed, 0 otherwise. */
    int (*transaction)(const char* program, int (*work)(void* context), void* context);
    /* The message of the last failure. */
    const char* (*error)(void);

    int (*row_count)(const TvRows* rows);
    /* The index of a column by its name in any letter case; -1 when there is
       no such column. */
    int (*column)(const TvRows* rows, const char* name);
    /* A value as text (date-times as yyyy-mm-ddThh:nn:ss, Booleans as 1 or
       0): NULL when it is null or there is no such row or column. Valid
       until the next call of text, display_text or row_texts on the same
       rows, or until they are freed. */
    const char* (*text)(TvRows* rows, int row, int column);
    /* The same as a number: numbers, Booleans as 0 or 1, date-times as day
       numbers; 0 when null or not a number. */
    double (*number)(const TvRows* rows, int row, int column);
    void (*free_rows)(TvRows* rows);

    /* A new unique key of 22 characters into buffer, which holds 23 bytes. */
    void (*unique_key)(char* buffer);
    /* The window the library's windows belong to (a QWidget*): the modal
       window in front, else the main window; NULL when neither exists. */
    void* (*parent_widget)(void);
    /* Shows a dialog (a QDialog*) modally, as the program shows its own
       forms; the dialog's result. */
    int (*show_modal)(void* dialog);
    /* Shows an error message box as the program shows its own. */
    void (*show_error)(const char* message);

    /* Since version 2. */
    /* Records an error of the running export: the program raises it as its
       own error once the export has returned. The first one of a call wins. */
    void (*report_error)(const char* message);
    /* The same window as parent_widget. */
    void* (*modal_parent)(void);
    /* A value as the program shows it (dates as mm/dd/yyyy, times as hh:nn,
       Booleans as True or False); "" for null. Valid as text's answer. */
    const char* (*display_text)(TvRows* rows, int row, int column);
    /* A typed date as the program reads one: 1 and the day number in day
       when valid, 0 otherwise. */
    int (*parse_date)(const char* text, double* day);
    /* The program clock as a day number (time of day as the fraction). */
    double (*now)(void);
    /* As query, but refuses (NULL) a statement that would change anything. */
    TvRows* (*query_read_only)(const char* program, const char* sql, const TvParam* params,
                               int count);
    /* Notes an export's call by its name in the program's call log. */
    void (*log_call)(const char* exportName);

    /* Since version 4. What a printed report shows the printing user: what
       the report editor withholds from the same user in the same report,
       decided by the editor's own rules. */
    /* The parts of the report numbered number that the editor withholds from
       the user (a login name), by name, separated by commas ("SRR,Vessels"),
       "" when none; NULL on failure. Valid until the next call. A section the
       editor hides is named as the editor names it: "Offense", "Businesses",
       "Persons", "Charges", "VesselCharges", "DVSupplements", "SRR",
       "Weapons", "Vehicles", "Vessels", "ModusOperandi", "Property",
       "Narrative", "AssociatedReports", "AssistingOfficers", "CICHistory",
       "ForwardTo". Besides: "JuvenileIdentities" when juveniles' names and
       identifiers are masked for the user; "CICHistoryRows" when the CIC
       history shows empty; "InvestigativeNarratives" when the user may not
       open the report's investigative narratives (type N). */
    const char* (*withheld)(const char* user, const char* number);

    /* Since version 5. */
    /* The logged-in user's login name; "" before a login. Valid until the
       next call. */
    const char* (*login_name)(void);

    /* Since version 6. */
    /* The texts of a row's first count columns at once, each as text gives
       it (NULL for null), into values, which holds count pointers: 1, or 0
       when there is no such row or fewer columns. Valid as text's answer,
       all of them together. */
    int (*row_texts)(TvRows* rows, int row, int count, const char** values);
} TvLibraryHost;

/* The export "TvAttachHost": 0 when the library keeps the table; any other
   answer refuses it, and the program does not use the library. */
typedef int (*TvAttachHostProc)(const TvLibraryHost* host);

#ifdef __cplusplus
}
#endif

#endif
