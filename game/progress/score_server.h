// Where a score is posted when "Affiliate.xml" names no server, and how long a post may take.
// One set of values for the run; tests point it at a server of their own.
#pragma once

#include <string>

struct CScoreServer
{
    std::string sHost = "localhost";
    int iPort = 80;
    long iConnectTimeoutMs = 5000; // the game stands still while a post runs
    long iTotalTimeoutMs = 10000;
};

CScoreServer& DefaultScoreServer();
