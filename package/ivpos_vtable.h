#pragma once

// IVPOS's own members in vtable order, from slot 7 (after IUnknown's 0 to 2 and
// IDispatch's 3 to 6) to slot 130: X(kind, name). Everything regular about IVPOS and
// TVPOS is generated from this one table. Kinds:
//   GetText           reads a text property (Get_<name>, a COM string out)
//   GetInt32          reads a 32-bit integer property (Get_<name>)
//   Put               writes a property (Set_<name>, one text)
//   MethodWithOutput  a method with an optional output variant and a 16-bit result
//   Method            a method with nothing in or out
//   SubObject         a method giving the sub-object interface _I<name>
// clang-format off
#define KAVRON_IVPOS_VTABLE(X) \
  X(MethodWithOutput, process_transaction)      /*   7 */ \
  X(Put, clientid)                              /*   8 */ \
  X(Put, siteid)                                /*   9 */ \
  X(Put, priceid)                               /*  10 */ \
  X(Put, password)                              /*  11 */ \
  X(Put, transtype)                             /*  12 */ \
  X(GetText, cardnumber)                        /*  13 */ \
  X(Put, cardnumber)                            /*  14 */ \
  X(GetText, expmonth)                          /*  15 */ \
  X(Put, expmonth)                              /*  16 */ \
  X(GetText, expyear)                           /*  17 */ \
  X(Put, expyear)                               /*  18 */ \
  X(Put, amount)                                /*  19 */ \
  X(Put, trackdata)                             /*  20 */ \
  X(Put, pinblockdata)                          /*  21 */ \
  X(Put, username)                              /*  22 */ \
  X(Put, client_transref)                       /*  23 */ \
  X(GetText, senddata)                          /*  24 */ \
  X(GetText, recvdata)                          /*  25 */ \
  X(GetText, avs)                               /*  26 */ \
  X(Put, cvv2)                                  /*  27 */ \
  X(GetText, cvv2reply)                         /*  28 */ \
  X(GetText, approved)                          /*  29 */ \
  X(Put, gratuity)                              /*  30 */ \
  X(Put, address)                               /*  31 */ \
  X(Put, city)                                  /*  32 */ \
  X(Put, country)                               /*  33 */ \
  X(Put, email)                                 /*  34 */ \
  X(GetText, first_name)                        /*  35 */ \
  X(Put, first_name)                            /*  36 */ \
  X(GetText, last_name)                         /*  37 */ \
  X(Put, last_name)                             /*  38 */ \
  X(Put, micrdata)                              /*  39 */ \
  X(Put, phone)                                 /*  40 */ \
  X(Put, state)                                 /*  41 */ \
  X(Put, shipdate)                              /*  42 */ \
  X(Method, initialize)                         /*  43 */ \
  X(GetText, authcode)                          /*  44 */ \
  X(Put, authcode)                              /*  45 */ \
  X(GetText, gateid)                            /*  46 */ \
  X(Put, gateid)                                /*  47 */ \
  X(Put, zip)                                   /*  48 */ \
  X(Put, cardpresent)                           /*  49 */ \
  X(Put, allow_duplicates)                      /*  50 */ \
  X(GetText, declinecode)                       /*  51 */ \
  X(GetText, strErrMsg)                         /*  52 */ \
  X(GetInt32, track1present)                    /*  53 */ \
  X(GetInt32, track2present)                    /*  54 */ \
  X(MethodWithOutput, close_batch)              /*  55 */ \
  X(Put, batchnumber)                           /*  56 */ \
  X(Put, devicename)                            /*  57 */ \
  X(Put, imagedatapathname)                     /*  58 */ \
  X(GetText, imagedata)                         /*  59 */ \
  X(Put, processor)                             /*  60 */ \
  X(Put, servername)                            /*  61 */ \
  X(GetText, strRetMsg)                         /*  62 */ \
  X(MethodWithOutput, Download)                 /*  63 */ \
  X(MethodWithOutput, Upload)                   /*  64 */ \
  X(Put, imageflag)                             /*  65 */ \
  X(Put, po)                                    /*  66 */ \
  X(Put, salestax)                              /*  67 */ \
  X(Put, salestaxtype)                          /*  68 */ \
  X(Put, corporatecard)                         /*  69 */ \
  X(Put, timeout)                               /*  70 */ \
  X(Put, blind_credit)                          /*  71 */ \
  X(SubObject, hotel)                           /*  72 */ \
  X(SubObject, autorental)                      /*  73 */ \
  X(GetText, cardtype)                          /*  74 */ \
  X(Put, cardtype)                              /*  75 */ \
  X(GetText, cashback)                          /*  76 */ \
  X(Put, cashback)                              /*  77 */ \
  X(Put, egoodsindicator)                       /*  78 */ \
  X(Put, installmentcount)                      /*  79 */ \
  X(Put, installmentseqno)                      /*  80 */ \
  X(Put, oldcardpan)                            /*  81 */ \
  X(Put, quasicash)                             /*  82 */ \
  X(Put, readerpresent)                         /*  83 */ \
  X(Put, recurring)                             /*  84 */ \
  X(SubObject, ebt)                             /*  85 */ \
  X(SubObject, check)                           /*  86 */ \
  X(GetText, points)                            /*  87 */ \
  X(Put, points)                                /*  88 */ \
  X(GetText, sigdata)                           /*  89 */ \
  X(Put, sigdata)                               /*  90 */ \
  X(Put, key)                                   /*  91 */ \
  X(Put, ver)                                   /*  92 */ \
  X(Put, product)                               /*  93 */ \
  X(GetText, filetype)                          /*  94 */ \
  X(Put, filetype)                              /*  95 */ \
  X(GetText, fileformat)                        /*  96 */ \
  X(Put, fileformat)                            /*  97 */ \
  X(GetText, filename)                          /*  98 */ \
  X(Put, filename)                              /*  99 */ \
  X(GetText, corporatecardindicator)            /* 100 */ \
  X(Put, withrefund)                            /* 101 */ \
  X(GetText, level)                             /* 102 */ \
  X(GetText, bal)                               /* 103 */ \
  X(GetText, due)                               /* 104 */ \
  X(GetText, cardamt)                           /* 105 */ \
  X(GetText, merchantid)                        /* 106 */ \
  X(GetText, terminalid)                        /* 107 */ \
  X(GetText, tec_displaytext)                   /* 108 */ \
  X(GetText, tec_traceid)                       /* 109 */ \
  X(GetText, tec_transactiondatetime)           /* 110 */ \
  X(GetText, tec_approvalcode)                  /* 111 */ \
  X(GetText, tec_writername)                    /* 112 */ \
  X(GetText, tec_transactionstatus)             /* 113 */ \
  X(GetText, tec_imagestatus)                   /* 114 */ \
  X(GetText, tec_denialrecordnumber)            /* 115 */ \
  X(GetText, tec_echodata)                      /* 116 */ \
  X(GetText, ecc_financialinstitution)          /* 117 */ \
  X(GetText, ecc_referencenumber)               /* 118 */ \
  X(GetText, ecc_addlreceiptinfo)               /* 119 */ \
  X(GetText, ecc_transactiondatetime)           /* 120 */ \
  X(GetText, ecc_lanenumber)                    /* 121 */ \
  X(GetText, ecc_message1)                      /* 122 */ \
  X(GetText, ecc_message2)                      /* 123 */ \
  X(GetText, ecc_message3)                      /* 124 */ \
  X(GetText, ecc_printreceipt)                  /* 125 */ \
  X(GetText, ecc_printrespdesc)                 /* 126 */ \
  X(GetText, ecc_returncheckservicecharge)      /* 127 */ \
  X(GetText, ecc_responsecode)                  /* 128 */ \
  X(GetText, ecc_thirdpartyref)                 /* 129 */ \
  X(GetText, refund)                            /* 130 */
// clang-format on
